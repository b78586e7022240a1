// The output columns, in their order: names, units and meanings, for the
// CSV header, the JSON keys and --describe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/si_units.hpp"

namespace batch {

enum class Out : std::uint8_t {
    line,
    name,
    height,
    width,
    depth,
    total_area,
    open_area,
    ambient,
    desired,
    measured,
    heat_watts,
    enclosure_temp,
    cooling,
    wv6100_units,
    wv6100_temp,
    wv6200_units,
    wv6200_temp,
    wv6300_units,
    wv6300_temp,
    wv6400_units,
    wv6400_temp,
    air_flow,
    fp700_temp,
    fp710_temp,
    fp7200_temp,
    ac_btuh,
    ac_model,
    ac_note,
    heater_watts,
    heater_note,
    error,
    error_at,
    ac_watts,  // with --units si alone, written beside ac_btuh; last so the others keep their numbers
};
inline constexpr std::size_t output_column_count = 33;

struct OutputColumn {
    std::string_view name;
    std::string_view unit;
    std::string_view meaning;
    bool number = false;           // a JSON number (a figure, a count), not a string
    Quantity si = Quantity::none;  // what --units si converts it as
    bool si_only = false;          // written with --units si alone
};

// Indexed by Out.
extern const std::array<OutputColumn, output_column_count> output_columns;

inline std::string_view column_name(Out c) { return output_columns[static_cast<std::size_t>(c)].name; }

enum class Units { screens, si };

// The columns written, in their order, for the units asked for.
const std::vector<Out>& output_columns_for(Units u);
// The column's name in those units: SI ones carry their unit (height_mm).
std::string column_name(Out c, Units u);
std::string_view column_unit(Out c, Units u);

// The heat-exchanger columns of model m (0..3) and the fan-package column of
// package k (0..2), in catalogue order.
Out hx_units_column(std::size_t m);
Out hx_temp_column(std::size_t m);
Out fan_temp_column(std::size_t k);

}  // namespace batch
