#include "batch/fault_figures.hpp"

#include <array>

#include "batch/output_columns.hpp"
#include "sizing/case_fault_places.hpp"
#include "sizing/equipment_fault_places.hpp"

namespace batch {

namespace {

struct FaultFigure {
    std::uint16_t id;
    Out column;
};

namespace cid = sizing::case_fault_places;
namespace eid = sizing::equipment_fault_places;

// One pair a line, as a table reads.
// clang-format off
constexpr std::array<FaultFigure, 23> fault_figures{{
    {cid::total_area, Out::total_area},
    {cid::face_area, Out::open_area},
    {cid::open_area, Out::open_area},
    {cid::heat_btuh, Out::enclosure_temp},
    {cid::calc_temp, Out::enclosure_temp},
    {cid::measured_heat, Out::heat_watts},
    {eid::ac_heat, Out::ac_btuh},
    {eid::ac_delta, Out::ac_btuh},
    {eid::ac_wall, Out::ac_btuh},
    {eid::ac_btuh, Out::ac_btuh},
    {eid::hx_temp(0, 0), Out::wv6100_temp},
    {eid::hx_temp(0, 1), Out::wv6100_temp},
    {eid::hx_temp(1, 0), Out::wv6200_temp},
    {eid::hx_temp(1, 1), Out::wv6200_temp},
    {eid::hx_temp(2, 0), Out::wv6300_temp},
    {eid::hx_temp(2, 1), Out::wv6300_temp},
    {eid::hx_temp(3, 0), Out::wv6400_temp},
    {eid::hx_temp(3, 1), Out::wv6400_temp},
    {eid::fan_temp(0), Out::fp700_temp},
    {eid::fan_temp(1), Out::fp710_temp},
    {eid::fan_temp(2), Out::fp7200_temp},
    {eid::fan_flow, Out::air_flow},
    {eid::heater, Out::heater_watts},
}};
// clang-format on

}  // namespace

std::string_view figure_of_calculation(std::uint16_t calc) {
    for (const FaultFigure& f : fault_figures)
        if (f.id == calc) return column_name(f.column);
    return {};
}

}  // namespace batch
