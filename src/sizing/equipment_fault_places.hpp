// The calculation ids of the equipment figures (0x03xx), shown as the first
// half of a fault place. The console's checks use 0x0100, the case figures
// 0x02xx.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sizing::equipment_fault_places {

inline constexpr std::uint16_t ac_heat = 0x0301;
inline constexpr std::uint16_t ac_delta = 0x0302;
inline constexpr std::uint16_t ac_wall = 0x0303;
inline constexpr std::uint16_t ac_btuh = 0x0304;
inline constexpr std::uint16_t fan_flow = 0x0328;
inline constexpr std::uint16_t heater = 0x0330;

// One id per heat-exchanger model and unit count, one per fan package.
constexpr std::uint16_t hx_temp(std::size_t model, std::size_t units_less_one) {
    return static_cast<std::uint16_t>(0x0310 + 2 * model + units_less_one);
}
constexpr std::uint16_t fan_temp(std::size_t package) { return static_cast<std::uint16_t>(0x0320 + package); }

}  // namespace sizing::equipment_fault_places
