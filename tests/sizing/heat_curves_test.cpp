// The temperatures at any heat: at the case's own heat exactly the stages'
// figures, and a group that would overflow missing, not thrown.
#include "sizing/heat_curves.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/literal.hpp"
#include "sizing/case_calculations.hpp"
#include "support/both_evaluators.hpp"

using namespace numeric;
using namespace numeric::literals;
using namespace sizing;

namespace {

class HeatCurves : public test_support::BothEvaluators {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, HeatCurves, test_support::both_evaluators(), test_support::evaluator_name);

TEST_P(HeatCurves, AtTheCasesHeatTheyAreTheStagesFigures) {
    const struct {
        Single open, ambient, watts;
    } cases[] = {
        {40_s, 80_s, 500_s}, {22_s, 95_s, 100_s}, {27_s, 90_s, 300_s}, {1_s, -40_s, 0.5_s}, {60_s, 110_s, -20_s}};
    for (const auto& k : cases) {
        EnclosureCase c;
        c.open_area = k.open;
        c.ambient_f = k.ambient;
        c.heat_watts = k.watts;
        const TemperaturesAtHeat t = temperatures_at_heat(c, k.watts);
        ASSERT_TRUE(t.alone && t.hx && t.fan);
        EXPECT_EQ(t.alone->bits(), Single(calc_temp_f(heat_btuh(k.watts), k.open, k.ambient)).bits());
        const HxTemps hx = hx_temperatures(c);
        const FanTemps fan = fan_temperatures(c);
        for (std::size_t m = 0; m < 4; ++m)
            for (std::size_t n = 0; n < 2; ++n) EXPECT_EQ((*t.hx)[m][n].bits(), hx[m][n].bits());
        for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ((*t.fan)[p].bits(), fan[p].bits());
        // Before the rounding: the same figures once rounded, half to even.
        const CurvesAtHeat u = curves_at_heat(c, k.watts);
        EXPECT_EQ(std::nearbyint(*u.alone), t.alone->to_double());
        for (std::size_t m = 0; m < 4; ++m)
            for (std::size_t n = 0; n < 2; ++n) EXPECT_EQ(std::nearbyint(*u.hx[m][n]), hx[m][n].to_double());
        for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(std::nearbyint(*u.fan[p]), fan[p].to_double());
    }
    // The worked figures, at a heat other than the case's.
    EnclosureCase c;
    c.open_area = 40_s;
    c.ambient_f = 80_s;
    c.heat_watts = 0_s;
    const TemperaturesAtHeat t = temperatures_at_heat(c, 500_s);
    EXPECT_EQ(t.alone->to_float(), 130.0f);
    EXPECT_EQ((*t.hx)[0][0].to_float(), 113.0f);
    EXPECT_EQ((*t.fan)[0].to_float(), 100.0f);
}

TEST_P(HeatCurves, TheHeaterBeforeItsRounding) {
    // total_area 50, desired 70: 1282.99 W at 0 F uninsulated, 256.6 W
    // insulated; none needed at the desired temperature and above.
    EnclosureCase c;
    c.total_area = 50_s;
    c.desired_f = 70_s;
    EXPECT_NEAR(*heater_curve_at(c, 0_s, Insulation::uninsulated), 1282.99, 0.005);
    EXPECT_NEAR(*heater_curve_at(c, 0_s, Insulation::insulated), 256.6, 0.005);
    EXPECT_EQ(*heater_curve_at(c, 70_s, Insulation::uninsulated), 0);
    EXPECT_LT(*heater_curve_at(c, 75_s, Insulation::uninsulated), 0);
}

TEST_P(HeatCurves, AGroupThatWouldOverflowIsMissing) {
    EnclosureCase c;
    c.open_area = 1_s;
    c.ambient_f = 0_s;
    // Alone: 10000 * 3.414 / 0.85 is past 32767; the fans (10000 * 3.95 / 100
    // and less) and the heat exchangers are not.
    TemperaturesAtHeat t = temperatures_at_heat(c, 10000_s);
    EXPECT_FALSE(t.alone);
    EXPECT_TRUE(t.hx && t.fan);
    // Everything overflows at a million watts.
    t = temperatures_at_heat(c, 1000000_s);
    EXPECT_FALSE(t.alone || t.hx || t.fan);
}
