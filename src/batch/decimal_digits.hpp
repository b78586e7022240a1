// Decimal digits written two at a time from a table: the texts made for
// every row (SI figures and entries, the common screens' figures).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace batch {

inline constexpr std::array<std::uint64_t, 19> powers_64 = [] {
    std::array<std::uint64_t, 19> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
}();

// "00" to "99".
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Decimal digits of v (1 for 0), from its bit length.
inline int decimal_digit_count(std::uint64_t v) {
    const int t = (std::bit_width(v | 1) * 1233) >> 12;  // log10 of 2^bits, at most one too high
    if (t >= 19) return v >= 10'000'000'000'000'000'000ull ? 20 : 19;
    return t + 1 - (v < powers_64[static_cast<std::size_t>(t)] ? 1 : 0);
}

// The decimal digits of v, at least `at_least` of them (leading zeros),
// most significant first at d; their count.
inline int put_decimal_digits(std::uint64_t v, int at_least, char* d) {
    const int count = std::max(decimal_digit_count(v), at_least);
    char* p = d + count;
    for (; v >= 100; v /= 100) {
        p -= 2;
        std::memcpy(p, &digit_pairs[static_cast<std::size_t>(2 * (v % 100))], 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, &digit_pairs[static_cast<std::size_t>(2 * v)], 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    while (p != d) *--p = '0';
    return count;
}

}  // namespace batch
