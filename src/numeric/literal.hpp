// Literal constants of formulas: 0.85_s is the Single nearest the decimal
// 0.85, worked out at compile time from the exact decimal value (no detour
// through a binary type, which could round twice).
//
//   using namespace numeric::literals;   // or: using namespace console;
//   Single k = 3.414_s;                  // bits 405A7EFA
//   Value  v = c.heat_watts * 3.95_s / 100_s + c.ambient_f;
//
// Accepted forms: decimal digits with an optional point and an optional
// exponent (72_s, 1.25_s, .5_s, 1e3_s, 2.5E-3_s); digit separators are
// skipped. A literal beyond the largest Single, a hexadecimal literal or one
// with more than 120 significant digits does not compile. Negative values:
// -0.5_s (unary minus on a Single, in value.hpp, is exact).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "numeric/big_uint.hpp"
#include "numeric/single.hpp"

namespace numeric {

namespace decimal {

enum class Status : std::uint8_t { ok, overflow, malformed, too_long };

struct Result {
    Status status = Status::malformed;
    Single value;
};

inline constexpr int max_digits = 120;

// The Single nearest the exact value of an unsigned decimal text, ties to
// even; subnormal results and zero without a fault, a rounded magnitude above
// the largest Single as overflow. Usable at run time as well.
constexpr Result to_single(std::string_view text) {
    BigUint m;
    int digits = 0;  // significant digits taken into m
    int exp10 = 0;   // value = m * 10^exp10
    bool any_digit = false, point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') continue;
        if (c == '.') {
            if (point) return {};
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any_digit = true;
        if (digits == 0 && c == '0') {
            if (point) --exp10;
            continue;
        }
        if (++digits > max_digits) return {Status::too_long, {}};
        m.mul_add(10, static_cast<std::uint32_t>(c - '0'));
        if (point) --exp10;
    }
    if (!any_digit) return {};
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return {};
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i >= text.size()) return {};
        int e = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\'') continue;
            if (c < '0' || c > '9') return {};
            if (e < 100000) e = e * 10 + (c - '0');
        }
        exp10 += negative ? -e : e;
    }
    if (digits == 0) return {Status::ok, Single::from_bits(0)};
    // The value lies in [10^(digits-1+exp10), 10^(digits+exp10)).
    if (digits - 1 + exp10 >= 39) return {Status::overflow, {}};           // >= 1e39
    if (digits + exp10 <= -46) return {Status::ok, Single::from_bits(0)};  // < 1e-46, below half of 2^-149

    BigUint num = m, den(1);
    multiply_by_power_of_ten(num, std::max(exp10, 0));
    multiply_by_power_of_ten(den, std::max(-exp10, 0));

    // Find b with floor(value / 2^b) in [2^23, 2^24), b not below -149
    // (the subnormal step).
    int b = num.bit_length() - den.bit_length() - 24;
    if (b < -149) b = -149;
    std::uint32_t q = 0;
    BigUint n, d;
    for (;;) {
        n = num;
        d = den;
        if (b < 0) n.shift_left(-b);
        else d.shift_left(b);
        q = static_cast<std::uint32_t>(divide_small(n, d, 26));
        if (q < (1u << 24)) break;
        ++b;
    }
    // n is the remainder: compare it with half of d.
    n.shift_left(1);
    const int c = compare(n, d);
    if (c > 0 || (c == 0 && (q & 1))) ++q;
    if (q == (1u << 24)) {
        q >>= 1;
        ++b;
    }
    if (q < (1u << 23)) return {Status::ok, Single::from_bits(q)};  // subnormal (b == -149)
    const int biased = b + 150;
    if (biased >= 255) return {Status::overflow, {}};
    return {Status::ok, Single::from_bits((static_cast<std::uint32_t>(biased) << 23) | (q & 0x7FFFFFu))};
}

}  // namespace decimal

namespace literal_detail {
// Not constexpr: reaching one of these in a literal stops the compilation
// with its name in the message.
void literal_is_beyond_the_largest_single();
void literal_is_not_a_decimal_number();
void literal_has_too_many_digits();

template <char... Cs>
inline constexpr std::array<char, sizeof...(Cs)> text{Cs...};

template <char... Cs>
inline constexpr decimal::Result value = decimal::to_single(std::string_view(text<Cs...>.data(), sizeof...(Cs)));
}  // namespace literal_detail

inline namespace literals {

template <char... Cs>
consteval Single operator""_s() {
    constexpr decimal::Result r = literal_detail::value<Cs...>;
    if constexpr (r.status == decimal::Status::overflow) literal_detail::literal_is_beyond_the_largest_single();
    if constexpr (r.status == decimal::Status::malformed) literal_detail::literal_is_not_a_decimal_number();
    if constexpr (r.status == decimal::Status::too_long) literal_detail::literal_has_too_many_digits();
    return r.value;
}

}  // namespace literals
}  // namespace numeric
