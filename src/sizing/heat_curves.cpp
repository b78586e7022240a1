/*
 * Re-evaluates a case at another heat load or ambient and turns numeric faults into missing
 * values, so one bad point does not end a chart. The stepped temperatures reuse the rounded stage
 * formulas, while the curves use the unrounded ones and convert them to double. Cases are taken by
 * value, so the caller's record is unchanged.
 */
#include "sizing/heat_curves.hpp"

#include <cmath>

#include "numeric/fault.hpp"
#include "sizing/case_calculations.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace sizing {

namespace {

using numeric::Value;

// The value of f, or nothing where it faults.
template <typename F>
auto unless_fault(F f) -> std::optional<decltype(f())> {
    // Only numeric::Fault becomes an empty result; other exceptions pass through.
    try {
        return f();
    } catch (const numeric::Fault&) {
        return std::nullopt;
    }
}

// An evaluation-format value as the nearest double: for drawing only.
double approximate(Value v) {
    // The significand carries its integer bit at bit 63, hence the extra 63: 1.0 is 2^63 scaled by
    // 2^-63.
    const numeric::Ext80 e = v.ext();
    const int biased = e.sign_exp & numeric::ext80::exp_mask;
    const double magnitude = std::ldexp(static_cast<double>(e.sig), biased - numeric::ext80::bias - 63);
    return (e.sign_exp & numeric::ext80::sign_bit) ? -magnitude : magnitude;
}

// The value unrounded, where its rounding to a whole number would not stop
// the run.
template <typename F>
std::optional<double> unrounded(F value_of) {
    // to_whole is called only for the fault it may raise; its result is discarded.
    return unless_fault([&] {
        const Value v = value_of();
        numeric::to_whole(v);
        return approximate(v);
    });
}

}  // namespace

TemperaturesAtHeat temperatures_at_heat(EnclosureCase c, Single heat_watts) {
    c.heat_watts = heat_watts;
    TemperaturesAtHeat t;
    t.alone = unless_fault([&]() -> Single { return calc_temp_f(heat_btuh(c.heat_watts), c.open_area, c.ambient_f); });
    // One faulting model empties the whole group here, unlike in curves_at_heat.
    t.hx = unless_fault([&] { return hx_temperatures(c); });
    t.fan = unless_fault([&] { return fan_temperatures(c); });
    return t;
}

CurvesAtHeat curves_at_heat(EnclosureCase c, Single heat_watts) {
    c.heat_watts = heat_watts;
    CurvesAtHeat t;
    t.alone = unrounded([&] { return calc_temp_value(heat_btuh(c.heat_watts), c.open_area, c.ambient_f); });
    for (std::size_t m = 0; m < t.hx.size(); ++m)
        for (std::size_t n = 0; n < 2; ++n) t.hx[m][n] = unrounded([&] { return hx_temp_value(c, m, n); });
    for (std::size_t k = 0; k < t.fan.size(); ++k) t.fan[k] = unrounded([&] { return fan_temp_value(c, k); });
    return t;
}

std::optional<double> heater_curve_at(EnclosureCase c, Single ambient_f, Insulation i) {
    c.ambient_f = ambient_f;
    return unrounded([&] { return heater_watts_value(c, insul_factor(i)); });
}

}  // namespace sizing
