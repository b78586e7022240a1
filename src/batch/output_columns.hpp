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
#include "sizing/catalogue.hpp"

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
    hx_first,  // each heat exchanger of the catalogue: its units, then its temperature
    air_flow = hx_first + 2 * sizing::hx_model_count,
    fan_first,  // each fan package's temperature
    ac_btuh = fan_first + sizing::fan_package_count,
    ac_model,
    ac_note,
    heater_watts,
    heater_note,
    error,
    error_at,
    ac_watts,  // with --units si alone, written beside ac_btuh; last so the others keep their numbers
};
inline constexpr std::size_t output_column_count = static_cast<std::size_t>(Out::ac_watts) + 1;

struct OutputColumn {
    std::string name;
    std::string_view unit;
    std::string meaning;
    bool number = false;           // a JSON number (a figure, a count), not a string
    Quantity si = Quantity::none;  // what --units si converts it as
    bool si_only = false;          // written with --units si alone
};

// The columns for a catalogue, in their order: the case's own, each heat
// exchanger's count and temperature, the air flow, each fan package's
// temperature, then the air conditioner, the heater and the error.
std::vector<OutputColumn> derive_output_columns(const sizing::Catalogue& cat);

// Those of sizing::catalogue, indexed by Out.
extern const std::vector<OutputColumn> output_columns;

inline std::string_view column_name(Out c) { return output_columns[static_cast<std::size_t>(c)].name; }

enum class Units { screens, si };

// The columns written, in their order, for the units asked for.
const std::vector<Out>& output_columns_for(Units u);
// The column's name in those units: SI ones carry their unit (height_mm).
std::string column_name(Out c, Units u);
std::string_view column_unit(Out c, Units u);

// The heat-exchanger columns of model m and the fan-package column of
// package k, in catalogue order.
Out hx_units_column(std::size_t m);
Out hx_temp_column(std::size_t m);
Out fan_temp_column(std::size_t k);

}  // namespace batch
