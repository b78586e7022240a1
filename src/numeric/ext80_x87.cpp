#include "numeric/ext80_x87.hpp"

#include <bit>
#include <cmath>

namespace numeric::ext80_x87 {

#if CORV00_X87

namespace {
// Precision control 64 bits (bits 8-9 = 11), rounding to nearest (bits
// 10-11 = 00), the six exception masks set (bits 0-5).
constexpr std::uint16_t mode_bits = 0x0F3F;
constexpr std::uint16_t wanted = 0x033F;

// The unit is set up before main runs, so that no calculation sees another
// mode; Linux starts processes in this mode already.
[[maybe_unused]] const bool set_up_at_start = (ensure_x87_mode(), true);
}  // namespace

bool ensure_x87_mode() {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    if ((cw & mode_bits) == wanted) return false;
    cw = static_cast<std::uint16_t>((cw & ~mode_bits) | wanted);
    asm volatile("fldcw %0" : : "m"(cw));
    return true;
}

std::uint32_t to_single_bits(Ext80 a) { return std::bit_cast<std::uint32_t>(static_cast<float>(detail::load(a))); }

std::optional<std::int16_t> to_whole(Ext80 a) {
    // rint follows the unit's rounding, to nearest with ties to even.
    const long double r = std::rint(detail::load(a));
    if (!(r >= -32768.0L && r <= 32767.0L)) return std::nullopt;
    // r is whole already: converted in the unit's own rounding, as a cast
    // would not be without switching the rounding mode (slow, and slower
    // still beside some neighbouring code).
    return static_cast<std::int16_t>(std::lrint(r));
}

#else

bool ensure_x87_mode() { return false; }

#endif

}  // namespace numeric::ext80_x87
