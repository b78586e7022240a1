// The calculation ids of the case figures (0x02xx), shown as the first half
// of a fault place. The console's checks use 0x0100, the equipment figures
// 0x03xx.
#pragma once

#include <cstdint>

namespace sizing::case_fault_places {

inline constexpr std::uint16_t total_area = 0x0201;
inline constexpr std::uint16_t face_area = 0x0202;
inline constexpr std::uint16_t open_area = 0x0203;
inline constexpr std::uint16_t heat_btuh = 0x0204;
inline constexpr std::uint16_t calc_temp = 0x0205;
inline constexpr std::uint16_t measured_heat = 0x0206;

}  // namespace sizing::case_fault_places
