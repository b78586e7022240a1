// The fault places of the console's own checks: id 0x0100, one step per
// checked operation. The case figures use ids 0x02xx, the equipment figures
// 0x03xx.
#pragma once

#include "numeric/fault.hpp"

namespace console::console_fault_places {

using numeric::FaultPlace;

inline constexpr std::uint16_t console_calls = 0x0100;

inline constexpr FaultPlace move_cursor{console_calls, 1};
inline constexpr FaultPlace set_colour{console_calls, 2};

}  // namespace console::console_fault_places
