// Each stage's decision at its edges, and the figure a stop falls on: the
// screens and the batch both take these outcomes as they are.
#include "sizing/equipment_outcomes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "numeric/literal.hpp"
#include "sizing/case_fixture.hpp"
#include "sizing/equipment_fault_places.hpp"
#include "support/both_evaluators.hpp"

using namespace numeric;
using namespace numeric::literals;
using namespace sizing;
using sizing_test::fault_of;
using sizing_test::make_case;

namespace {

// Runs each decision under both evaluators, since an edge such as a temperature equal to the
// desired one could tip over on a small difference in rounding.
class EquipmentOutcomes : public test_support::BothEvaluators {};

INSTANTIATE_TEST_SUITE_P(BothForms, EquipmentOutcomes, test_support::both_evaluators(), test_support::evaluator_name);

// Has the same shape as the result of fault_of, so one comparison checks both the message and the
// place of the stop.
std::pair<std::string, std::uint16_t> overflow_at(std::uint16_t id) { return {"Overflow", id}; }

// A model's expected line: units 0 for none.
struct Line {
    // With 0 units the temperature beside it is a filler and is not compared.
    int units;
    float temp;
};

// A model is listed with one unit if that is enough, else with two, else not at all. At 20 sq.
// ft., 90 F and 300 W the third model reaches 101 F with one unit and 98 with two, so for 100 F it
// needs two, while the fourth reaches 98 with one.
TEST_P(EquipmentOutcomes, HeatExchangersEachModelItsFewestUnits) {
    struct Row {
        const char* name;
        Single open, ambient, desired, watts;
        // The case goes on to the air conditioner only when no model can be listed. The last two
        // rows show the edge: two of the largest reach 88 F, enough for 88 and not for 87.
        Verdict verdict;
        std::array<Line, 4> lines;
    } const rows[] = {
        {"one unit of every model", 40_s, 80_s, 97_s, 200_s, Verdict::listed, {{{1, 94}, {1, 91}, {1, 87}, {1, 85}}}},
        {"a temperature equal to desired is enough",
         40_s,
         80_s,
         95_s,
         500_s,
         Verdict::listed,
         {{{0, 0}, {0, 0}, {1, 95}, {1, 92}}}},
        {"each model its own count", 20_s, 90_s, 100_s, 300_s, Verdict::listed, {{{0, 0}, {0, 0}, {2, 98}, {1, 98}}}},
        {"two of the largest just enough",
         40_s,
         80_s,
         88_s,
         500_s,
         Verdict::listed,
         {{{0, 0}, {0, 0}, {0, 0}, {2, 88}}}},
        {"two of the largest not enough", 40_s, 80_s, 87_s, 500_s, Verdict::to_air_conditioner, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const HxEvaluation e = evaluate_heat_exchangers(make_case(r.open, r.ambient, r.desired, r.watts));
        EXPECT_EQ(e.verdict, r.verdict);
        for (std::size_t m = 0; m < 4; ++m) {
            const Line& want = r.lines[m];
            // Checks both ways: a model that should be missing must be empty, and one that should
            // be there must hold a line. The step below then passes over the empty ones.
            ASSERT_EQ(e.lines[m].has_value(), want.units != 0) << "model " << m + 1;
            if (!e.lines[m]) continue;
            // The enumerator's own value has to equal the number of units, and units_figure must
            // give that same number as a Single.
            EXPECT_EQ(static_cast<int>(e.lines[m]->units), want.units) << "model " << m + 1;
            EXPECT_EQ(units_figure(e.lines[m]->units).to_float(), static_cast<float>(want.units));
            EXPECT_EQ(e.lines[m]->temp.to_float(), want.temp) << "model " << m + 1;
        }
    }
}

// Once a package is enough the larger ones after it are listed too, since they run cooler. At 500
// W they reach 100, 88 and 84 F, so a desired 95 F drops the first and keeps the other two.
TEST_P(EquipmentOutcomes, FanPackagesFromTheFirstThatIsEnough) {
    struct Row {
        const char* name;
        Single ambient, desired, watts;
        Verdict verdict;
        // The rows that go on to the air conditioner leave this empty, which fills it with zeros,
        // so they also require that no package is listed.
        std::array<float, 3> listed;  // 0: not listed
    } const rows[] = {
        {"all three", 80_s, 97_s, 200_s, Verdict::listed, {88, 83, 81}},
        {"the first not enough", 80_s, 95_s, 500_s, Verdict::listed, {0, 88, 84}},
        {"the largest alone", 80_s, 86_s, 500_s, Verdict::listed, {0, 0, 84}},
        {"a package equal to desired is enough", 80_s, 88_s, 500_s, Verdict::listed, {0, 88, 84}},
        {"the largest equal to desired", 80_s, 84_s, 500_s, Verdict::listed, {0, 0, 84}},
        {"the largest not enough", 80_s, 83_s, 500_s, Verdict::to_air_conditioner, {}},
        {"desired equal to ambient, though the largest is enough", 80_s, 80_s, 50_s, Verdict::to_air_conditioner, {}},
        {"desired below ambient", 80_s, 79_s, 0_s, Verdict::to_air_conditioner, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The open area is the same 40 sq. ft. throughout; what varies is the ambient, the desired
        // temperature and the heat.
        const FanEvaluation e = evaluate_fan_packages(make_case(40_s, r.ambient, r.desired, r.watts));
        EXPECT_EQ(e.verdict, r.verdict);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(e.listed[k].has_value(), r.listed[k] != 0) << "package " << k + 1;
            if (e.listed[k]) {
                EXPECT_EQ(e.listed[k]->to_float(), r.listed[k]) << "package " << k + 1;
            }
        }
    }
}

// The limits themselves are allowed: 65 F desired and 125 F ambient are still sized. At 125 F and
// 80 F, 1707 BTUH plus 40 sq. ft. times 45 degrees make 3507, and times 1.2 that is 4208. When
// both limits are broken the low one is reported.
TEST_P(EquipmentOutcomes, AirConditionerLimitsComeFirst) {
    struct Row {
        const char* name;
        Single ambient, desired, watts;
        AcResult result;
        // For a limit the 0 here and the empty model are fillers; only sized rows compare them.
        float btuh;
        std::string_view model;
    } const rows[] = {
        {"desired exactly 65 passes", 100_s, 65_s, 500_s, AcResult::sized, 3728,
         "QX-5304-LC OR QX-5804-TC (TOP-MOUNT)"},
        {"desired 64.9", 100_s, 64.9_s, 500_s, AcResult::low_temp_limit, 0, ""},
        {"ambient exactly 125 passes", 125_s, 80_s, 500_s, AcResult::sized, 4208, "QX-5305-LC"},
        {"ambient 125.5", 125.5_s, 80_s, 500_s, AcResult::high_ambient_limit, 0, ""},
        {"both limits: the low one", 130_s, 60_s, 500_s, AcResult::low_temp_limit, 0, ""},
        // A limit stands before any figure, so a capacity out of range never stops it.
        {"a limit before an overflowing capacity", 130_s, 80_s, 1000000_s, AcResult::high_ambient_limit, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const AcOutcome o = size_air_conditioner_case(make_case(40_s, r.ambient, r.desired, r.watts));
        EXPECT_EQ(o.result, r.result);
        if (o.result == AcResult::sized) {
            EXPECT_EQ(o.sizing.ac_btuh.to_float(), r.btuh);
            EXPECT_EQ(o.model, r.model);
            // The text is empty exactly when there is a size, so a caller can show it without
            // looking at the result first.
            EXPECT_EQ(ac_limit_text(o.result), "");
        } else {
            EXPECT_NE(ac_limit_text(o.result), "");
        }
    }
    // The two limits must read differently, or the user could not tell which temperature to
    // change.
    EXPECT_NE(ac_limit_text(AcResult::low_temp_limit), ac_limit_text(AcResult::high_ambient_limit));
}

TEST_P(EquipmentOutcomes, HeaterRequiredOnlyAboveZero) {
    struct Row {
        const char* name;
        Single total, ambient, desired;
        // Insulation cuts the power to a fifth: the same case needs 1283 W without it and 257 with
        // it.
        Insulation insulation;
        HeaterResult result;
        // The figure is kept when no heater is needed, so a desired temperature below the ambient
        // still shows -183. The decision is made on the rounded figure, which is why a rise of a
        // hundredth of a degree needs no heater.
        float watts;
    } const rows[] = {
        {"uninsulated", 50_s, 0_s, 70_s, Insulation::uninsulated, HeaterResult::required, 1283},
        {"insulated", 50_s, 0_s, 70_s, Insulation::insulated, HeaterResult::required, 257},
        {"desired equal to ambient", 100_s, 70_s, 70_s, Insulation::uninsulated, HeaterResult::not_required, 0},
        {"desired below ambient", 100_s, 75_s, 70_s, Insulation::uninsulated, HeaterResult::not_required, -183},
        {"a rise that rounds to 0", 10_s, 70_s, 70.01_s, Insulation::uninsulated, HeaterResult::not_required, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Open area and heat are passed as 0 because the heater works from the total area and the
        // two temperatures.
        const HeaterOutcome o = size_heater(make_case(0_s, r.ambient, r.desired, 0_s, r.total), r.insulation);
        EXPECT_EQ(o.result, r.result);
        EXPECT_EQ(o.watts.to_float(), r.watts);
    }
}

// Each evaluation stops on the figure the stage computes first, before it
// decides anything; the air flow is not part of the fan evaluation, since the
// stage shows its label before working it out.
TEST_P(EquipmentOutcomes, StopsFallOnTheStagesOwnFigure) {
    namespace places = equipment_fault_places;
    // A million watts put the very first temperature of either stage out of range, so the place
    // shows which figure is worked out first.
    const EnclosureCase huge = make_case(40_s, 80_s, 100_s, 1000000_s);
    // Places count from 0, so this is the first model with one unit.
    EXPECT_EQ(fault_of([&] { evaluate_heat_exchangers(huge); }), overflow_at(places::hx_temp(0, 0)));
    EXPECT_EQ(fault_of([&] { evaluate_fan_packages(huge); }), overflow_at(places::fan_temp(0)));
    // 100000 W are 341400 BTUH before any wall heat is added. Both temperatures are within the
    // limits, so the stage does get as far as the capacity.
    EXPECT_EQ(fault_of([] { size_air_conditioner_case(make_case(40_s, 100_s, 80_s, 100000_s)); }),
              overflow_at(places::ac_btuh));
    EXPECT_EQ(fault_of([] { size_heater(make_case(0_s, 0_s, 100_s, 0_s, 1000_s), Insulation::uninsulated); }),
              overflow_at(places::heater));

    // 1 W over a rise of a ten-thousandth of a degree: listed, then an air flow above 32767 CFM.
    const EnclosureCase narrow = make_case(40_s, 80_s, 80.0001_s, 1_s);
    // The verdict is checked inside the call, so one statement shows both that the packages are
    // listed and that nothing was thrown.
    EXPECT_EQ(fault_of([&] { EXPECT_EQ(evaluate_fan_packages(narrow).verdict, Verdict::listed); }),
              (std::pair<std::string, std::uint16_t>{"no fault", 0}));
    // The same case stops only when the air flow is asked for, which is why a caller has to expect
    // a fault here even after a listed verdict.
    EXPECT_EQ(fault_of([&] { fan_air_flow(narrow); }), overflow_at(places::fan_flow));
}

}  // namespace
