// The equipment formulas against the worked figures, under both evaluators.
#include "sizing/equipment_calculations.hpp"

#include <gtest/gtest.h>

#include "numeric/literal.hpp"
#include "sizing/case_fixture.hpp"
#include "support/both_evaluators.hpp"

using namespace numeric;
using namespace numeric::literals;
using namespace sizing;
using sizing_test::make_case;

namespace {

// Gives the suite its parameter, so that the same expected figures have to come out of both
// evaluators.
class EquipmentCalculations : public test_support::BothEvaluators {};

float f(Single s) { return s.to_float(); }

}  // namespace

// The TEST_P bodies run only through this instantiation, once for each evaluator, with the
// evaluator's name in the test name.
INSTANTIATE_TEST_SUITE_P(BothForms, EquipmentCalculations, test_support::both_evaluators(),
                         test_support::evaluator_name);

TEST_P(EquipmentCalculations, AirConditionerSizing) {
    // The steps of the sizing in the order they build on each other. For the first row 500 W are
    // 1707 BTUH, 40 sq. ft. over 20 degrees add 800, and 2507 times 1.1 is 2757.7, rounded to
    // 2758.
    struct Row {
        Single open, ambient, desired, watts;
        float heat_btuh, delta, wall, factor, btuh;
        std::string_view model;
    };
    // The differences sit around the steps of the factor: 15 still takes 1.0, 25 still takes 1.1,
    // and 25.5 takes 1.2.
    const Row rows[] = {
        {40_s, 100_s, 80_s, 500_s, 1707.0f, 20, 800, 1.1f, 2758, "QX-5303-LC"},
        // delta exactly 15 takes factor 1.0; 1303.5 goes to the even 1304
        {30_s, 95_s, 80_s, 250_s, 853.5f, 15, 450, 1.0f, 1304, "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
        {60_s, 110_s, 75_s, 1500_s, 5121.0f, 35, 2100, 1.2f, 8665, "QX-5307-LC"},
        // an ambient below the desired temperature adds no wall heat
        {40_s, 70_s, 75_s, 500_s, 1707.0f, 0, 0, 1.0f, 1707, "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
        {10_s, 100_s, 75_s, 0_s, 0.0f, 25, 250, 1.1f, 275, "QX-5301-LC"},
        {10_s, 100.5_s, 75_s, 0_s, 0.0f, 25.5f, 255, 1.2f, 306, "QX-5301-LC"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.btuh);
        AcSizing s = size_air_conditioner(make_case(r.open, r.ambient, r.desired, r.watts));
        // The product of the watts and a decimal factor need not be exact in single precision, so
        // this figure alone gets a tolerance.
        EXPECT_NEAR(f(s.heat_btuh), r.heat_btuh, 0.001);
        EXPECT_EQ(f(s.ac_delta_f), r.delta);
        EXPECT_EQ(f(s.ac_wall_btuh), r.wall);
        // 1.1 and 1.2 have no exact binary form. The expected value is brought into a Single
        // first, so that both sides carry the same rounding.
        EXPECT_EQ(s.ac_factor.bits(), Single::from_float(r.factor).bits());
        EXPECT_EQ(f(s.ac_btuh), r.btuh);
        EXPECT_EQ(select_ac_model(s.ac_btuh), r.model);
    }
}

TEST_P(EquipmentCalculations, CatalogueBandEdges) {
    struct Row {
        Single btuh;
        std::string_view model;
    };
    // The first band includes its upper edge, 1200, while from 2000 on an edge belongs to the band
    // above it. There is no lower limit, so a negative capacity still gets the smallest model.
    const Row rows[] = {
        {-50_s, "QX-5301-LC"},
        {0_s, "QX-5301-LC"},
        {1200_s, "QX-5301-LC"},
        {1201_s, "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
        {1999_s, "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
        {2000_s, "QX-5303-LC"},
        {3000_s, "QX-5304-LC OR QX-5804-TC (TOP-MOUNT)"},
        {4000_s, "QX-5305-LC"},
        {6000_s, "QX-5306-LC"},
        {8000_s, "QX-5307-LC"},
        {10000_s, "QX-5308-LC"},
        {11999_s, "QX-5308-LC"},
        {12000_s, "Multiple A/C are required"},
        {12001_s, "Multiple A/C are required"},
        {32767_s, "Multiple A/C are required"},
    };
    for (const Row& r : rows) EXPECT_EQ(select_ac_model(r.btuh), r.model) << f(r.btuh);
}

TEST_P(EquipmentCalculations, HeatExchangerTemperatures) {
    struct Row {
        Single open, ambient, watts;
        // By model, then by one or two units. A 0 marks a figure that is not compared, not an
        // expected temperature of 0.
        float t[4][2];
    };
    const Row rows[] = {
        {40_s, 80_s, 200_s, {{94, 0}, {91, 0}, {87, 0}, {85, 0}}},
        {40_s, 80_s, 500_s, {{113, 107}, {105, 99}, {95, 91}, {92, 88}}},
        {20_s, 90_s, 300_s, {{0, 0}, {0, 0}, {101, 98}, {98, 0}}},
    };
    for (const Row& r : rows) {
        // The desired temperature is passed as 0 because the expected figures do not depend on it;
        // comparing with it is left to the evaluation.
        HxTemps t = hx_temperatures(make_case(r.open, r.ambient, 0_s, r.watts));
        for (int m = 0; m < 4; ++m) {
            for (int n = 0; n < 2; ++n) {
                if (r.t[m][n] != 0) {
                    EXPECT_EQ(f(t[m][n]), r.t[m][n]) << "model " << m + 1 << " units " << n + 1;
                }
            }
        }
    }
}

TEST_P(EquipmentCalculations, FanPackagesAndAirFlow) {
    struct Row {
        Single ambient, desired, watts;
        float t[3];
        int flow;
    };
    // The first and last rows differ only in the desired temperature: the package temperatures
    // stay the same, while the air flow goes from 133 to 333 as the rise shrinks from 15 to 6
    // degrees.
    const Row rows[] = {
        {80_s, 95_s, 500_s, {100, 88, 84}, 133},
        {80_s, 97_s, 200_s, {88, 83, 81}, 47},
        {80_s, 86_s, 500_s, {100, 88, 84}, 333},
    };
    for (const Row& r : rows) {
        EnclosureCase c = make_case(40_s, r.ambient, r.desired, r.watts);
        FanTemps t = fan_temperatures(c);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f(t[k]), r.t[k]) << "package " << k + 1;
        EXPECT_EQ(fan_air_flow(c).value, r.flow);
    }
    // With no rise allowed the temperatures can still be worked out. 500 W lift the largest
    // package by 4 degrees, so 50 W lift it by less than half a degree, which rounds back to 80.
    EXPECT_EQ(f(fan_temperatures(make_case(40_s, 80_s, 80_s, 50_s))[2]), 80);
}

TEST_P(EquipmentCalculations, HeaterPower) {
    struct Row {
        Single total, ambient, desired, factor;
        float watts;
    };
    // The factor divides the power: 1283 W at factor 1 become 257 at factor 5. A desired
    // temperature below the ambient gives a negative figure and not 0, and a rise of a hundredth
    // of a degree rounds to 0.
    const Row rows[] = {
        {50_s, 0_s, 70_s, 1_s, 1283},  {50_s, 0_s, 70_s, 5_s, 257},    {50_s, 20_s, 70_s, 1_s, 916},
        {100_s, 40_s, 70_s, 5_s, 220}, {100_s, 75_s, 70_s, 1_s, -183}, {10_s, 70_s, 70.01_s, 1_s, 0},
        {10_s, 70_s, 70_s, 1_s, 0},
    };
    for (const Row& r : rows) {
        EnclosureCase c = make_case(0_s, r.ambient, r.desired, 0_s, r.total);
        EXPECT_EQ(f(heater_watts(c, r.factor)), r.watts);
    }
    // The power grows with area and rise: 50 sq. ft. over 70 degrees need 1283 W, so 1000 sq. ft.
    // over 100 degrees need 36657, beyond 32767.
    EnclosureCase big = make_case(0_s, 0_s, 100_s, 0_s, 1000_s);
    try {
        heater_watts(big, 1_s);
        // Reached only if the call returns, which would mean that the range was not enforced.
        ADD_FAILURE() << "36657 W is outside the whole-number range";
    } catch (const Fault& fault) {
        EXPECT_STREQ(fault.message, "Overflow");
    }
}
