// The 80-bit double-extended evaluation format as bits, and what both of its
// forms (ext80_x87, ext80_soft) share: the exact conversions in, the
// classification and the order of two values.
#pragma once

#include <cstdint>

namespace numeric {

// The 80-bit double-extended format as bits: explicit integer bit in sig.
// The first ten bytes match the x87 memory layout of long double.
struct Ext80 {
    std::uint64_t sig = 0;
    std::uint16_t sign_exp = 0;  // bit 15 sign, bits 0..14 biased exponent (16383)

    friend constexpr bool operator==(Ext80 a, Ext80 b) { return a.sig == b.sig && a.sign_exp == b.sign_exp; }
};

namespace ext80 {
inline constexpr int bias = 16383;
inline constexpr std::uint16_t exp_mask = 0x7FFF;
inline constexpr std::uint16_t sign_bit = 0x8000;
inline constexpr std::uint64_t int_bit = std::uint64_t{1} << 63;

// Exact widening of a Single given by its bits (subnormals included).
constexpr Ext80 from_single_bits(std::uint32_t b) {
    const auto sign = static_cast<std::uint16_t>((b >> 16) & sign_bit);
    const std::uint32_t e = (b >> 23) & 0xFF;
    const std::uint64_t frac = b & 0x7FFFFF;
    if (e == 0xFF) {  // infinity or NaN (quiet bit set, as a widening load does)
        const std::uint64_t f = frac == 0 ? 0 : (frac << 40) | (std::uint64_t{1} << 62);
        return {int_bit | f, static_cast<std::uint16_t>(sign | exp_mask)};
    }
    if (e == 0) {
        if (frac == 0) return {0, sign};
        const int lz = __builtin_clzll(frac);  // frac < 2^23, so lz >= 41
        // value = frac * 2^-149 = (frac << lz) * 2^(E - 63) with E = -149 + 63 - lz
        const int biased = bias - 149 + 63 - lz;
        return {frac << lz, static_cast<std::uint16_t>(sign | biased)};
    }
    const int biased = static_cast<int>(e) - 127 + bias;
    return {int_bit | (frac << 40), static_cast<std::uint16_t>(sign | biased)};
}

// Exact: every 16-bit whole number has a 64-bit significand.
constexpr Ext80 from_int(std::int32_t v) {
    if (v == 0) return {0, 0};
    const std::uint16_t sign = v < 0 ? sign_bit : 0;
    const std::uint64_t mag =
        v < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(v)) : static_cast<std::uint64_t>(v);
    const int lz = __builtin_clzll(mag);
    return {mag << lz, static_cast<std::uint16_t>(sign | (bias + 63 - lz))};
}

enum class Order : std::uint8_t { less, equal, greater, unordered };

// Infinity, NaN and the encodings the x87 unit refuses (unnormals,
// pseudo-infinities, pseudo-NaNs) all have no usable value.
constexpr bool is_finite(Ext80 a) {
    const unsigned e = a.sign_exp & exp_mask;
    if (e == exp_mask) return false;
    return e == 0 || (a.sig & int_bit) != 0;
}
constexpr bool is_zero(Ext80 a) { return (a.sign_exp & exp_mask) == 0 && a.sig == 0; }
}  // namespace ext80

}  // namespace numeric
