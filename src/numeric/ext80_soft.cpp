#include "numeric/ext80_soft.hpp"

namespace numeric::ext80_soft {

namespace {

using u128 = unsigned __int128;
using ext80::bias;
using ext80::exp_mask;
using ext80::int_bit;
using ext80::sign_bit;

constexpr std::uint64_t half = int_bit;  // 0.5 in units of the last place, as the bits below it

// The x87 "real indefinite", the NaN that an invalid operation gives.
constexpr Ext80 default_nan{0xC000000000000000ull, 0xFFFF};

constexpr std::uint16_t sign_of(Ext80 a) { return a.sign_exp & sign_bit; }
constexpr Ext80 zero(std::uint16_t sign) { return {0, sign}; }
constexpr Ext80 infinity(std::uint16_t sign) { return {int_bit, static_cast<std::uint16_t>(sign | exp_mask)}; }

enum class Kind : std::uint8_t { zero, finite, infinite, nan };

constexpr Kind kind_of(Ext80 a) {
    const unsigned e = a.sign_exp & exp_mask;
    if (e == exp_mask) return a.sig == int_bit ? Kind::infinite : Kind::nan;
    if (e == 0) return a.sig == 0 ? Kind::zero : Kind::finite;
    return (a.sig & int_bit) != 0 ? Kind::finite : Kind::nan;  // unnormal: refused
}

// A finite non-zero value as sig * 2^(exp - bias - 63) with the top bit of
// sig set; exp may go below 1 for subnormal inputs.
struct Unpacked {
    std::uint16_t sign;
    std::int32_t exp;
    std::uint64_t sig;
};

inline Unpacked unpack(Ext80 a) {
    std::int32_t e = a.sign_exp & exp_mask;
    std::uint64_t s = a.sig;
    if (e == 0) {  // subnormal or pseudo-denormal: the exponent of both is 1
        e = 1;
        const int lz = __builtin_clzll(s);
        s <<= lz;
        e -= lz;
    }
    return {sign_of(a), e, s};
}

inline int clz128(u128 x) {
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    return hi != 0 ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<std::uint64_t>(x));
}

// x >> n with every bit shifted out folded into the lowest bit.
inline u128 shift_right_jam(u128 x, int n) {
    if (n <= 0) return x;
    if (n >= 128) return x != 0;
    return (x >> n) | ((x << (128 - n)) != 0);
}

// Rounds sig * 2^(exp - bias - 127), top bit of sig set, once to the format:
// to nearest, ties to even; gradual underflow; infinity on overflow.
inline Ext80 round_pack(std::uint16_t sign, std::int32_t exp, u128 sig) {
    if (exp <= 0) {
        sig = shift_right_jam(sig, 1 - exp);
        exp = 0;
    }
    auto hi = static_cast<std::uint64_t>(sig >> 64);
    const auto lo = static_cast<std::uint64_t>(sig);
    if (lo > half || (lo == half && (hi & 1) != 0)) {
        if (++hi == 0) {
            hi = int_bit;
            ++exp;
        } else if (exp == 0 && (hi & int_bit) != 0) {
            exp = 1;  // a subnormal rounded up to the smallest normal
        }
    }
    if (exp >= exp_mask) return infinity(sign);
    return {hi, static_cast<std::uint16_t>(sign | exp)};
}

// A finite value in canonical form (pseudo-denormals rewritten); exact.
inline Ext80 canonical(Ext80 a) {
    if (kind_of(a) != Kind::finite || (a.sign_exp & exp_mask) != 0) return a;
    const Unpacked u = unpack(a);
    return round_pack(u.sign, u.exp, u128{u.sig} << 64);
}

Ext80 add_signed(Ext80 a, Ext80 b, std::uint16_t b_sign) {
    const Kind ka = kind_of(a), kb = kind_of(b);
    const std::uint16_t sa = sign_of(a);
    if (ka == Kind::nan || kb == Kind::nan) return default_nan;
    if (ka == Kind::infinite || kb == Kind::infinite) {
        if (ka != Kind::infinite) return infinity(b_sign);
        if (kb != Kind::infinite) return infinity(sa);
        return sa == b_sign ? infinity(sa) : default_nan;
    }
    if (kb == Kind::zero) {
        if (ka == Kind::zero) return zero(sa & b_sign);  // -0 only for -0 + -0
        return canonical(a);
    }
    if (ka == Kind::zero) {
        b.sign_exp = static_cast<std::uint16_t>((b.sign_exp & exp_mask) | b_sign);
        return canonical(b);
    }
    Unpacked x = unpack(a), y = unpack(b);
    y.sign = b_sign;
    if (x.exp < y.exp || (x.exp == y.exp && x.sig < y.sig)) {
        const Unpacked t = x;
        x = y;
        y = t;
    }
    // Two bits of headroom for the carry, 62 guard bits below.
    const u128 big = u128{x.sig} << 62;
    const u128 small = shift_right_jam(u128{y.sig} << 62, x.exp - y.exp);
    const u128 sum = x.sign == y.sign ? big + small : big - small;
    if (sum == 0) return zero(0);  // exact cancellation gives +0 when rounding to nearest
    const int lz = clz128(sum);
    return round_pack(x.sign, x.exp + 2 - lz, sum << lz);
}

}  // namespace

Ext80 add(Ext80 a, Ext80 b) { return add_signed(a, b, sign_of(b)); }

Ext80 sub(Ext80 a, Ext80 b) { return add_signed(a, b, sign_of(b) ^ sign_bit); }

Ext80 mul(Ext80 a, Ext80 b) {
    const Kind ka = kind_of(a), kb = kind_of(b);
    const auto sign = static_cast<std::uint16_t>(sign_of(a) ^ sign_of(b));
    if (ka == Kind::nan || kb == Kind::nan) return default_nan;
    if (ka == Kind::infinite || kb == Kind::infinite) {
        if (ka == Kind::zero || kb == Kind::zero) return default_nan;
        return infinity(sign);
    }
    if (ka == Kind::zero || kb == Kind::zero) return zero(sign);
    const Unpacked x = unpack(a), y = unpack(b);
    const u128 p = u128{x.sig} * y.sig;  // exact; top bit at 127 or 126
    const int lz = clz128(p);
    return round_pack(sign, x.exp + y.exp - bias + 1 - lz, p << lz);
}

Ext80 div(Ext80 a, Ext80 b) {
    const Kind ka = kind_of(a), kb = kind_of(b);
    const auto sign = static_cast<std::uint16_t>(sign_of(a) ^ sign_of(b));
    if (ka == Kind::nan || kb == Kind::nan) return default_nan;
    if (ka == Kind::infinite) return kb == Kind::infinite ? default_nan : infinity(sign);
    if (kb == Kind::infinite) return zero(sign);
    if (kb == Kind::zero) return ka == Kind::zero ? default_nan : infinity(sign);
    if (ka == Kind::zero) return zero(sign);
    const Unpacked x = unpack(a), y = unpack(b);
    // A 64-bit quotient with the top bit set: the dividend's high word stays
    // below the divisor, so one 128-by-64 division gives it.
    std::int32_t exp = x.exp - y.exp + bias;
    u128 n;
    if (x.sig >= y.sig) {
        n = u128{x.sig} << 63;
    } else {
        n = u128{x.sig} << 64;
        --exp;
    }
    std::uint64_t q, r;
#if defined(__x86_64__)
    asm("divq %[d]"
        : "=a"(q), "=d"(r)
        : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)), [d] "rm"(y.sig)
        : "cc");
#else
    q = static_cast<std::uint64_t>(n / y.sig);
    r = static_cast<std::uint64_t>(n - u128{q} * y.sig);
#endif
    // The remainder decides the bits below the quotient: above, at or below
    // one half, and whether anything is left at all.
    std::uint64_t rest = 0;
    if (r != 0) {
        const std::uint64_t other = y.sig - r;
        rest = r > other ? 0xC000000000000000ull : r == other ? half : 0x4000000000000000ull;
    }
    return round_pack(sign, exp, (u128{q} << 64) | rest);
}

std::uint32_t to_single_bits(Ext80 a) {
    const std::uint32_t sign = std::uint32_t{sign_of(a)} << 16;
    switch (kind_of(a)) {
        case Kind::nan: return sign | 0x7FC00000u;
        case Kind::infinite: return sign | 0x7F800000u;
        case Kind::zero: return sign;
        case Kind::finite: break;
    }
    const Unpacked u = unpack(a);
    const std::int32_t biased = u.exp - bias + 127;
    // The 24 kept bits and, left-aligned, the bits below them.
    std::uint64_t keep, rest;
    if (biased >= 1) {
        keep = u.sig >> 40;
        rest = u.sig << 24;
    } else {
        const std::int32_t shift = 40 + 1 - biased;  // > 40
        if (shift > 64) {
            keep = 0;
            rest = 1;  // below one half of the smallest subnormal
        } else if (shift == 64) {
            keep = 0;
            rest = u.sig;
        } else {
            keep = u.sig >> shift;
            rest = u.sig << (64 - shift);
        }
    }
    if (rest > half || (rest == half && (keep & 1) != 0)) ++keep;
    if (biased < 1) return sign | static_cast<std::uint32_t>(keep);  // a carry into bit 23 is the smallest normal
    std::int32_t e = biased;
    if (keep == (std::uint64_t{1} << 24)) {
        keep >>= 1;
        ++e;
    }
    if (e >= 255) return sign | 0x7F800000u;
    return sign | (static_cast<std::uint32_t>(e) << 23) | (static_cast<std::uint32_t>(keep) & 0x7FFFFFu);
}

std::optional<std::int16_t> to_whole(Ext80 a) {
    switch (kind_of(a)) {
        case Kind::nan:
        case Kind::infinite: return std::nullopt;
        case Kind::zero: return std::int16_t{0};
        case Kind::finite: break;
    }
    const Unpacked u = unpack(a);
    const std::int32_t e = u.exp - bias;  // value = sig * 2^(e - 63), 2^e <= |value|
    std::uint64_t mag;
    if (e < -1) {
        mag = 0;
    } else if (e == -1) {
        mag = u.sig == half ? 0 : 1;  // exactly one half goes to the even 0
    } else if (e <= 15) {
        mag = u.sig >> (63 - e);
        const std::uint64_t frac = u.sig << (e + 1);
        if (frac > half || (frac == half && (mag & 1) != 0)) ++mag;
    } else {
        return std::nullopt;  // at least 65536
    }
    if (u.sign != 0) {
        if (mag > 32768) return std::nullopt;
        return static_cast<std::int16_t>(-static_cast<std::int32_t>(mag));
    }
    if (mag > 32767) return std::nullopt;
    return static_cast<std::int16_t>(mag);
}

ext80::Order compare(Ext80 a, Ext80 b) {
    const Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::nan || kb == Kind::nan) return ext80::Order::unordered;
    if (ka == Kind::zero && kb == Kind::zero) return ext80::Order::equal;
    // Magnitudes ordered as (exponent, significand); a pseudo-denormal has
    // the exponent 1 of its value.
    auto magnitude = [](Ext80 x) {
        unsigned e = x.sign_exp & exp_mask;
        if (e == 0 && (x.sig & int_bit) != 0) e = 1;
        return (u128{e} << 64) | x.sig;
    };
    const bool na = sign_of(a) != 0 && ka != Kind::zero;
    const bool nb = sign_of(b) != 0 && kb != Kind::zero;
    if (na != nb) return na ? ext80::Order::less : ext80::Order::greater;
    const u128 ma = magnitude(a), mb = magnitude(b);
    if (ma == mb) return ext80::Order::equal;
    return (ma < mb) != na ? ext80::Order::less : ext80::Order::greater;
}

}  // namespace numeric::ext80_soft
