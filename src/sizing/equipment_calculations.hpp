// The equipment stages' formulas, as pure functions over Singles. Each
// evaluates in the extended format and stores where the stage stores.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "numeric/value.hpp"
#include "sizing/enclosure_case.hpp"

namespace sizing {

using numeric::Whole;

// Air conditioner.
struct AcSizing {
    Single heat_btuh;
    Single ac_delta_f;
    Single ac_wall_btuh;
    Single ac_factor;
    Single ac_btuh;  // whole
};
Single ac_heat_btuh(Single heat_watts);
Single ac_delta_f(Single ambient_f, Single desired_f);
Single ac_wall_btuh(Single open_area, Single delta_f);
Single ac_factor(Single delta_f);
Single ac_btuh(Single wall_btuh, Single heat_btuh, Single factor);
AcSizing size_air_conditioner(const EnclosureCase& c);
std::size_t select_ac_band(Single ac_btuh);  // the index in ac_model_bands
std::string_view select_ac_model(Single ac_btuh);

// Heat exchangers: [model 0..3][units-1].
using HxTemps = std::array<std::array<Single, 2>, 4>;
HxTemps hx_temperatures(const EnclosureCase& c);

// Fan packages.
using FanTemps = std::array<Single, 3>;
FanTemps fan_temperatures(const EnclosureCase& c);
Whole fan_air_flow(const EnclosureCase& c);

// Heater: insul_factor 5 insulated, 1 uninsulated.
Single heater_watts(const EnclosureCase& c, Single insul_factor);

// The figures above before their rounding to whole numbers, in the caller's
// Calculation scope: for a chart, whose lines are straight only without the
// whole-number steps. units_less_one: 0 for one unit, 1 for two.
numeric::Value hx_temp_value(const EnclosureCase& c, std::size_t model, std::size_t units_less_one);
numeric::Value fan_temp_value(const EnclosureCase& c, std::size_t package);
numeric::Value heater_watts_value(const EnclosureCase& c, Single insul_factor);

}  // namespace sizing
