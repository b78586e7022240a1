// The storage format of every number the program keeps.
#pragma once

#include <cstdint>
#include <limits>

#include "numeric/bit_cast.hpp"

namespace numeric {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "Single needs IEEE 754 binary32 float");

// A stored number. It has no arithmetic of its own: calculations go through
// the evaluation format (value.hpp), so nothing can slip into float maths.
class Single {
public:
    constexpr Single() = default;
    static constexpr Single from_bits(std::uint32_t b) { return Single(bit_cast<float>(b)); }
    // Exact: every float is a Single.
    static constexpr Single from_float(float f) { return Single(f); }
    constexpr std::uint32_t bits() const { return bit_cast<std::uint32_t>(v_); }
    // The value, for display and tests; never for arithmetic.
    constexpr float to_float() const { return v_; }
    constexpr double to_double() const { return static_cast<double>(v_); }
    // Not an infinity or a NaN.
    constexpr bool is_finite() const { return (bits() & 0x7F800000u) != 0x7F800000u; }

private:
    constexpr explicit Single(float f) : v_(f) {}
    float v_ = 0.0f;
};

}  // namespace numeric
