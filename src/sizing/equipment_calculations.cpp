/*
 * Turns an enclosure case into the figures that pick equipment: cooling load and band,
 * temperatures with exchangers or fans, air flow and heater power. Each public figure runs inside
 * numeric::calculate with its own place id, so a fault can be traced to one figure. The
 * air-conditioner figures build on each other, from heat and temperature difference to wall load,
 * factor and total. The exchanger, fan and heater formulas also come as unrounded values, which
 * the rounded versions share.
 */
#include "sizing/equipment_calculations.hpp"

#include "numeric/literal.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_fault_places.hpp"

namespace sizing {

using namespace numeric::literals;
using numeric::store;
using numeric::to_whole;
using numeric::Value;
namespace places = equipment_fault_places;

namespace {
// A side of kind none passes without reading its bound, which is left empty in the table.
bool band_meets(const AcBand& b, Single v) {
    using K = AcBand::Bound;
    bool low_ok = b.low_kind == K::none || (b.low_kind == K::open ? v > b.low : v >= b.low);
    bool high_ok = b.high_kind == K::none || (b.high_kind == K::open ? v < b.high : v <= b.high);
    return low_ok && high_ok;
}
}  // namespace

Single ac_heat_btuh(Single heat_watts) {
    return numeric::calculate(places::ac_heat, [&] { return store(heat_watts * 3.414_s); });
}

// Clamped at zero, so an enclosure allowed to be warmer than its surroundings adds no negative
// wall load.
Single ac_delta_f(Single ambient_f, Single desired_f) {
    return numeric::calculate(places::ac_delta, [&] {
        Single d = store(ambient_f - desired_f);
        return d < 0_s ? 0_s : d;
    });
}

Single ac_wall_btuh(Single open_area, Single delta_f) {
    return numeric::calculate(places::ac_wall, [&] { return store(open_area * delta_f); });
}

// Both limits are strict: a difference of exactly 25 gets 1.1 and exactly 15 gets 1.0.
Single ac_factor(Single delta_f) {
    if (delta_f > 25_s) return 1.2_s;
    if (delta_f > 15_s) return 1.1_s;
    return 1.0_s;
}

// Rounds once, after the factor. Wall 1000, heat 341.4 and factor 1.1 give about 1475.5 before
// rounding, which falls in the second band.
Single ac_btuh(Single wall_btuh, Single heat_btuh, Single factor) {
    return numeric::calculate(places::ac_btuh, [&] { return to_whole((wall_btuh + heat_btuh) * factor); });
}

AcSizing size_air_conditioner(const EnclosureCase& c) {
    return numeric::calculate([&] {
        AcSizing s;
        s.heat_btuh = ac_heat_btuh(c.heat_watts);
        s.ac_delta_f = ac_delta_f(c.ambient_f, c.desired_f);
        s.ac_wall_btuh = ac_wall_btuh(c.open_area, s.ac_delta_f);
        s.ac_factor = ac_factor(s.ac_delta_f);
        s.ac_btuh = ac_btuh(s.ac_wall_btuh, s.heat_btuh, s.ac_factor);
        return s;
    });
}

// The rows do not overlap, so one index fits: 2000 fails the open upper bound of row 1 and gives
// 2, and 12000 gives 8.
std::size_t select_ac_band(Single v) {
    for (std::size_t i = 0; i < ac_model_bands.size(); ++i)
        if (band_meets(ac_model_bands[i], v)) return i;
    return ac_model_bands.size() - 1;  // unreachable: the bands cover every value
}

std::string_view select_ac_model(Single v) { return ac_model_bands[select_ac_band(v)].designation; }

namespace {
// Inlined where the temperatures are whole, so that the run they are part
// of decides on its checks once.
[[gnu::always_inline]] inline Value hx_temp(const EnclosureCase& c, std::size_t model, std::size_t units_less_one) {
    // For 500 W, open area 100, ambient 80 and one unit of model 0: 500 / (47 + 10) * 1.8 + 1.8 +
    // 80 is about 97.6.
    const HxModel& hx = hx_models[model];
    return c.heat_watts / (0.47_s * c.open_area + hx.q[units_less_one]) * 1.8_s + hx.offset[units_less_one] +
           c.ambient_f;
}
[[gnu::always_inline]] inline Value fan_temp(const EnclosureCase& c, std::size_t package) {
    return c.heat_watts * 3.95_s / fan_packages[package].divisor + c.ambient_f;
}
}  // namespace

Value hx_temp_value(const EnclosureCase& c, std::size_t model, std::size_t units_less_one) {
    return hx_temp(c, model, units_less_one);
}

HxTemps hx_temperatures(const EnclosureCase& c) {
    return numeric::calculate([&] {
        HxTemps t{};
        // Each cell has its own place id, so model 2 with two units reports 0x0315.
        for (std::size_t m = 0; m < hx_models.size(); ++m)
            for (std::size_t n = 0; n < 2; ++n)
                t[m][n] = numeric::calculate(places::hx_temp(m, n), [&] { return to_whole(hx_temp(c, m, n)); });
        return t;
    });
}

Value fan_temp_value(const EnclosureCase& c, std::size_t package) { return fan_temp(c, package); }

FanTemps fan_temperatures(const EnclosureCase& c) {
    return numeric::calculate([&] {
        FanTemps t{};
        for (std::size_t k = 0; k < fan_packages.size(); ++k)
            t[k] = numeric::calculate(places::fan_temp(k), [&] { return to_whole(fan_temp(c, k)); });
        return t;
    });
}

// Needs desired_f above ambient_f, since equal values would divide by zero; a listed fan verdict
// guarantees it. 500 W with a 20 degree difference gives 100.
Whole fan_air_flow(const EnclosureCase& c) {
    return numeric::calculate(places::fan_flow,
                              [&] { return to_whole(c.heat_watts / (c.desired_f - c.ambient_f) * 4_s); });
}

// Uses total_area, not open_area, and goes negative when desired_f is below ambient_f.
Value heater_watts_value(const EnclosureCase& c, Single insul_factor) {
    return (c.desired_f - c.ambient_f) / (insul_factor * 3.41_s) * c.total_area * 1.25_s;
}

Single heater_watts(const EnclosureCase& c, Single insul_factor) {
    return numeric::calculate(places::heater, [&] { return to_whole(heater_watts_value(c, insul_factor)); });
}

}  // namespace sizing
