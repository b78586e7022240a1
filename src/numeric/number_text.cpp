#include "numeric/number_text.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <string_view>

namespace numeric {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A Single is m * 2^e with m below 2^24 and e from -149 to 104, so the decimal
// point position P of a nonzero value lies in -44..39. The seventeen leading
// digits are floor(m * 2^e * 10^k) with k = 17 - P, k in -22..61.
constexpr int max_k = 61;
constexpr int max_j = 22;
static_assert(max_j <= 27, "5^j must fit one word");

// 5^k to 5^61 needs up to 142 bits: three 64-bit words, low word first.
struct Wide {
    u64 w[3];
};

constexpr std::array<Wide, max_k + 1> make_pow5() {
    std::array<Wide, max_k + 1> t{};
    Wide p{{1, 0, 0}};
    for (int k = 0; k <= max_k; ++k) {
        t[k] = p;
        u128 carry = 0;
        for (u64& w : p.w) {
            u128 v = static_cast<u128>(w) * 5 + carry;
            w = static_cast<u64>(v);
            carry = v >> 64;
        }
    }
    return t;
}
constexpr auto pow5 = make_pow5();

// floor(m * 2^e * 10^k) for a result known to be below 10^18.
u64 scaled_digits(u64 m, int e, int k) {
    if (k < 0) {
        // x is at least 10^17 here, which puts e - j well above 0: m * 2^(e-j)
        // is a whole number below 2^106 and 10^j = 2^j * 5^j splits cleanly.
        const int j = -k;
        const u128 num = static_cast<u128>(m) << (e - j);
        return static_cast<u64>(num / pow5[j].w[0]);
    }
    // m * 5^k * 2^(e+k), the product taken exactly in three words.
    const Wide& p = pow5[k];
    u64 prod[3];
    u128 carry = 0;
    for (int i = 0; i < 3; ++i) {
        u128 v = static_cast<u128>(p.w[i]) * m + carry;
        prod[i] = static_cast<u64>(v);
        carry = v >> 64;
    }
    const int t = e + k;
    if (t >= 0) return prod[0] << t;  // the result fits, so the product is one word
    const int s = -t;
    const int q = s / 64, r = s % 64;
    const u64 lo = q < 3 ? prod[q] : 0;
    const u64 hi = q + 1 < 3 ? prod[q + 1] : 0;
    return r == 0 ? lo : (lo >> r) | (hi << (64 - r));
}

char* put_digits(char* out, const char* d, int count) {
    for (int i = 0; i < count; ++i) *out++ = d[i];
    return out;
}

char* put_zeros(char* out, int count) {
    for (int i = 0; i < count; ++i) *out++ = '0';
    return out;
}

}  // namespace

SixteenDigits sixteen_digits(Single v) {
    const std::uint32_t bits = v.bits();
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t frac = bits & 0x7FFFFF;
    if ((biased == 0 && frac == 0) || biased == 0xFF) return {0, 1};

    const u64 m = biased == 0 ? frac : (frac | 0x800000u);
    const int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;

    // 2^(b-1) <= x < 2^b, so P is floor((b-1) log10 2) + 1 or one more.
    const int b = std::bit_width(m) + e;
    int p = (((b - 1) * 78913) >> 18) + 1;
    u64 n17 = scaled_digits(m, e, 17 - p);
    if (n17 >= 100'000'000'000'000'000ull) {
        n17 /= 10;
        ++p;
    }
    u64 n16 = (n17 + 5) / 10;
    if (n16 == 10'000'000'000'000'000ull) {
        n16 /= 10;
        ++p;
    }
    return {n16, p};
}

namespace {

// The decimal digits of n, at least one, at out.
char* put_whole(std::uint32_t n, char* out) { return std::to_chars(out, out + 10, n).ptr; }

// A whole number below 10^7 is its own seven digits, so its text is its
// decimal digits: the common figure skips the exact digit generation.
bool small_whole(std::uint32_t biased, std::uint32_t frac, std::uint32_t& n) {
    if (biased < 127 || biased > 150) return false;  // below 1, or at least 2^24
    const std::uint32_t m = frac | 0x800000u;
    const std::uint32_t shift = 150 - biased;
    if ((m & ((std::uint32_t{1} << shift) - 1)) != 0) return false;
    n = m >> shift;
    return n < 10'000'000u;
}

}  // namespace

char* put_number_text(Single v, char* out) {
    const std::uint32_t bits = v.bits();
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t frac = bits & 0x7FFFFF;
    const bool negative = (bits >> 31) != 0;

    if (biased == 0xFF) {
        const std::string_view t = frac != 0 ? " NAN" : negative ? "-INF" : " INF";
        for (char c : t) *out++ = c;
        return out;
    }
    if (biased == 0 && frac == 0) {  // minus zero too
        *out++ = ' ';
        *out++ = '0';
        return out;
    }
    *out++ = negative ? '-' : ' ';
    if (std::uint32_t n; small_whole(biased, frac, n)) return put_whole(n, out);

    // Seven digits, rounded on the eighth of the sixteen alone.
    auto [n16, p] = sixteen_digits(v);
    auto d = static_cast<std::uint32_t>((n16 / 100'000'000ull + 5) / 10);
    if (d == 10'000'000u) {
        d = 1'000'000u;
        ++p;
    }
    int n = 7;
    while (d % 10 == 0) {
        d /= 10;
        --n;
    }
    char digits[7] = {};
    for (int i = n - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + d % 10);
        d /= 10;
    }

    if (p <= 7 && n - p <= 7) {
        if (p >= n) {
            out = put_digits(out, digits, n);
            out = put_zeros(out, p - n);
        } else if (p >= 1) {
            out = put_digits(out, digits, p);
            *out++ = '.';
            out = put_digits(out, digits + p, n - p);
        } else {
            *out++ = '.';
            out = put_zeros(out, -p);
            out = put_digits(out, digits, n);
        }
    } else {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            out = put_digits(out, digits + 1, n - 1);
        }
        *out++ = 'E';
        int ex = p - 1;
        *out++ = ex < 0 ? '-' : '+';
        if (ex < 0) ex = -ex;
        *out++ = static_cast<char>('0' + ex / 10);
        *out++ = static_cast<char>('0' + ex % 10);
    }
    return out;
}

char* put_number_text(std::int16_t v, char* out) {
    *out++ = v < 0 ? '-' : ' ';
    return put_whole(static_cast<std::uint32_t>(v < 0 ? -static_cast<int>(v) : v), out);
}

std::string number_text(Single v) {
    char buf[number_text_max];
    return std::string(buf, put_number_text(v, buf));
}

std::string number_text(std::int16_t v) {
    char buf[number_text_max];
    return std::string(buf, put_number_text(v, buf));
}

}  // namespace numeric
