// The evaluation format in software: IEEE double-extended arithmetic on the
// bits, each result rounded once to the 64-bit significand, to nearest with
// ties to even, with the same special values, subnormals and NaN handling
// (up to the NaN's own bits) as the x87 unit with its exceptions masked.
// Used when NO87 is set and wherever no hardware form exists.
#pragma once

#include <cstdint>
#include <optional>

#include "numeric/ext80.hpp"

namespace numeric {

namespace ext80_soft {
Ext80 add(Ext80 a, Ext80 b);
Ext80 sub(Ext80 a, Ext80 b);
Ext80 mul(Ext80 a, Ext80 b);
// x / 0 gives an infinity, 0 / 0 a NaN; the caller decides on the fault.
Ext80 div(Ext80 a, Ext80 b);
// Round to the nearest Single, ties to even; subnormal or zero when tiny,
// infinity when the rounded magnitude is above the largest Single.
std::uint32_t to_single_bits(Ext80 a);
// Round to the nearest whole number, ties to even; empty when the rounded
// value lies outside -32768..32767 or a is not finite.
std::optional<std::int16_t> to_whole(Ext80 a);
ext80::Order compare(Ext80 a, Ext80 b);
}  // namespace ext80_soft

}  // namespace numeric
