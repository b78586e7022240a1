#include "numeric/ext80_x87.hpp"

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

#else

bool ensure_x87_mode() { return false; }

#endif

}  // namespace numeric::ext80_x87
