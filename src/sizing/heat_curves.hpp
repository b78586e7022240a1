// The enclosure temperatures of a case at any heat load: the case's own
// formulas with heat_watts varied, for a chart of temperature against heat.
// At the case's own heat they are exactly the figures the stages show. And
// the same formulas before their rounding to whole numbers, for drawing:
// each is straight in the heat (the heater's in the ambient), which the
// whole-degree steps would hide.
#pragma once

#include <array>
#include <optional>

#include "sizing/answers.hpp"
#include "sizing/enclosure_case.hpp"
#include "sizing/equipment_calculations.hpp"

namespace sizing {

// A group whose formula would stop the run at this heat (Overflow) is
// missing, so a chart simply has no point there.
struct TemperaturesAtHeat {
    std::optional<Single> alone;  // no equipment: calc_temp_f of heat_btuh
    std::optional<HxTemps> hx;    // every model at one and two units
    std::optional<FanTemps> fan;  // every fan package
};

// c supplies open_area (at least 1), ambient_f and the rest; its heat_watts
// is replaced by heat_watts.
TemperaturesAtHeat temperatures_at_heat(EnclosureCase c, Single heat_watts);

// The same temperatures before to_whole, as doubles for drawing. A value
// whose rounding would stop the run is missing, as above, one by one.
struct CurvesAtHeat {
    std::optional<double> alone;
    std::array<std::array<std::optional<double>, 2>, 4> hx;
    std::array<std::optional<double>, 3> fan;
};
CurvesAtHeat curves_at_heat(EnclosureCase c, Single heat_watts);

// The heater power before to_whole at a minimum ambient, 0 or below when no
// heater is needed; c supplies total_area and desired_f.
std::optional<double> heater_curve_at(EnclosureCase c, Single ambient_f, Insulation i);

}  // namespace sizing
