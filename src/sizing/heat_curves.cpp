#include "sizing/heat_curves.hpp"

#include "numeric/fault.hpp"
#include "sizing/case_calculations.hpp"

namespace sizing {

namespace {

// The value of f, or nothing where it faults.
template <typename F>
auto unless_fault(F f) -> std::optional<decltype(f())> {
    try {
        return f();
    } catch (const numeric::Fault&) {
        return std::nullopt;
    }
}

}  // namespace

TemperaturesAtHeat temperatures_at_heat(EnclosureCase c, Single heat_watts) {
    c.heat_watts = heat_watts;
    TemperaturesAtHeat t;
    t.alone = unless_fault([&]() -> Single { return calc_temp_f(heat_btuh(c.heat_watts), c.open_area, c.ambient_f); });
    t.hx = unless_fault([&] { return hx_temperatures(c); });
    t.fan = unless_fault([&] { return fan_temperatures(c); });
    return t;
}

}  // namespace sizing
