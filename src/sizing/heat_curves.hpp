// The enclosure temperatures of a case at any heat load: the case's own
// formulas with heat_watts varied, for a chart of temperature against heat.
// At the case's own heat they are exactly the figures the stages show.
#pragma once

#include <optional>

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

}  // namespace sizing
