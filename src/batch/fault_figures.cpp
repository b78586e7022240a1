// Which output column a run-time stop belongs to, from the calculation id
// that the fault report shows as the first half of its address.
#include <array>

#include "batch/case_sizing.hpp"
#include "batch/output_columns.hpp"
#include "selection/case_calculations.hpp"

namespace batch {

namespace {

struct FaultFigure {
    std::uint16_t id;
    Out column;
};

namespace id = selection::calc_id;

// The equipment ids are those of equipment_calculations.cpp: 0x030n for the
// air conditioner, 0x0310 + 2 * model + units - 1 for the heat exchangers,
// 0x0320 + package and 0x0328 for the fan packages, 0x0330 for the heater.
constexpr std::array<FaultFigure, 23> fault_figures{{
    {id::total_area, Out::total_area},
    {id::face_area, Out::open_area},
    {id::open_area, Out::open_area},
    {id::heat_btuh, Out::enclosure_temp},
    {id::calc_temp, Out::enclosure_temp},
    {id::measured_heat, Out::heat_watts},
    {0x0301, Out::ac_btuh},
    {0x0302, Out::ac_btuh},
    {0x0303, Out::ac_btuh},
    {0x0304, Out::ac_btuh},
    {0x0310, Out::wv6100_temp},
    {0x0311, Out::wv6100_temp},
    {0x0312, Out::wv6200_temp},
    {0x0313, Out::wv6200_temp},
    {0x0314, Out::wv6300_temp},
    {0x0315, Out::wv6300_temp},
    {0x0316, Out::wv6400_temp},
    {0x0317, Out::wv6400_temp},
    {0x0320, Out::fp700_temp},
    {0x0321, Out::fp710_temp},
    {0x0322, Out::fp7200_temp},
    {0x0328, Out::air_flow},
    {0x0330, Out::heater_watts},
}};

}  // namespace

std::string_view figure_of_calculation(std::uint16_t calc) {
    for (const FaultFigure& f : fault_figures)
        if (f.id == calc) return column_name(f.column);
    return {};
}

}  // namespace batch
