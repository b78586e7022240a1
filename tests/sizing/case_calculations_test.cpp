// The case figures under both evaluators: worked figures, ties that go to the
// even neighbour, and inputs where evaluating in storage precision, or with
// the products stored early, would show a different whole number.
#include "sizing/case_calculations.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "numeric/literal.hpp"
#include "numeric/value.hpp"
#include "sizing/case_fault_places.hpp"
#include "sizing/case_fixture.hpp"
#include "support/both_evaluators.hpp"

using namespace numeric;
using namespace sizing;
using sizing_test::fault_of;

namespace {

// Whole numbers of the size used for dimensions are exact in a float, so no rounding of the input
// gets into the expected figures.
Single sf(float f) { return Single::from_float(f); }

// The record's codes as the run keeps typed ones.
std::array<char, 6> codes_of(const std::array<std::string, 6>& typed) {
    // The slots start as '\\0', and face_letter also gives '\\0' for text that is no code, so a
    // rejected entry looks like an unused one: {\"t\", \"TOP\"} becomes 'T' followed by five
    // zeros.
    std::array<char, 6> codes{};
    for (std::size_t i = 0; i < typed.size(); ++i) codes[i] = face_letter(typed[i]);
    return codes;
}

// The fixture adds nothing of its own; it gives the tests below their evaluator parameter, so each
// expected figure has to hold under both evaluators.
class CaseCalculations : public test_support::BothEvaluators {};

// The TEST_P bodies run through this instantiation, once for each evaluator, with the evaluator's
// name in the test name.
INSTANTIATE_TEST_SUITE_P(BothForms, CaseCalculations, test_support::both_evaluators(), test_support::evaluator_name);

// The total is 2 x (hw + hd + wd) / 144, which is the sum of the products over 72. For 36 x 24 x
// 12 that is (864 + 432 + 288) / 72 = 22; for 6 x 2 x 3 it is 36 / 72 = 0.5, a tie.
TEST_P(CaseCalculations, TotalArea) {
    struct Case {
        const char* name;
        Single h, w, d;
        int expected;
    } const cases[] = {
        {"worked figure 36x24x12", sf(36), sf(24), sf(12), 22},
        {"tie 0.5 goes to 0", sf(6), sf(2), sf(3), 0},
        {"tie 1.5 goes to 2", sf(6), sf(6), sf(6), 2},
        {"tie 2.5 goes to 2", sf(6), sf(6), sf(12), 2},
        // 36 + 2^-19 over 72: a hair above the tie in the evaluation format,
        // the tie itself (and so 0) when summed in storage precision.
        {"just above a tie", sf(6), sf(2), Single::from_bits(0x40400001), 1},
        {"fractions", 36.5_s, 24.25_s, 12.125_s, 23},
    };
    for (const Case& c : cases) EXPECT_EQ(total_area(c.h, c.w, c.d).value, c.expected) << c.name;

    // Three products of a million make 3000000 / 72, about 41667, which is above the whole-number
    // limit of 32767. The second half of the pair tells at which calculation the fault arose.
    auto f = fault_of([] { total_area(sf(1000), sf(1000), sf(1000)); });
    EXPECT_EQ(f.first, "Overflow");
    EXPECT_EQ(f.second, case_fault_places::total_area);
}

// On 36 x 24 x 12 the top and bottom are 2 square feet each, the sides 3 and the front and rear 6,
// together 22. Each covered face comes off that once, however often its code is given: \"t\" and
// \"T\" leave 20, not 18.
TEST_P(CaseCalculations, CoverCodesSetFaceAreasAndOpenArea) {
    struct Case {
        const char* name;
        std::array<std::string, 6> codes;
        std::array<float, 6> covers;  // top, side, rear, front, bottom, opposite
        int open;
    } const cases[] = {
        {"nothing covered", {}, {0, 0, 0, 0, 0, 0}, 22},
        {"all six faces", {"T", "S", "R", "F", "B", "O"}, {2, 3, 6, 6, 2, 3}, 0},
        {"small letters", {"t", "s", "r", "f", "b", "o"}, {2, 3, 6, 6, 2, 3}, 0},
        {"t and T count the top once", {"t", "T"}, {2, 0, 0, 0, 0, 0}, 20},
        {"S and O are both sides", {"S", "O"}, {0, 3, 0, 0, 0, 3}, 16},
        {"words, pairs and digits are passed over", {"TOP", "tt", "1", "x", "", "F"}, {0, 0, 0, 6, 0, 0}, 16},
    };
    for (const Case& k : cases) {
        EnclosureCase c;
        c.height_in = sf(36);
        c.width_in = sf(24);
        c.depth_in = sf(12);
        // The total is set by hand, so a mistake in total_area cannot show up here as a wrong open
        // area.
        c.total_area = sf(22);
        c.cover_codes = codes_of(k.codes);
        // This has to come before open_area, which works from the cover fields that are filled
        // here.
        apply_cover_codes(c);
        // The order must match the covers column of the table: top, side, rear, front, bottom,
        // opposite.
        const std::array<Single, 6> got{c.cover_top,   c.cover_side,   c.cover_rear,
                                        c.cover_front, c.cover_bottom, c.cover_opposite};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(got[i].to_float(), k.covers[i]) << k.name << " face " << i;
        EXPECT_EQ(open_area(c).value, k.open) << k.name;
    }
}

TEST_P(CaseCalculations, OpenAreaRoundsTiesToEvenAndIsRaisedToOne) {
    struct Case {
        const char* name;
        Single h, w, d;
        const char* code;
        int shown, used;
    } const cases[] = {
        // A 12 x 6 top is half a square foot.
        {"4 - 0.5 = 3.5 goes to 4", sf(12), sf(12), sf(6), "T", 4, 4},
        {"3 - 0.5 = 2.5 goes to 2", sf(8), sf(12), sf(6), "T", 2, 2},
    };
    for (const Case& k : cases) {
        EnclosureCase c;
        c.height_in = k.h;
        c.width_in = k.w;
        c.depth_in = k.d;
        // The total is already rounded to a whole number when the covers are taken off, and the
        // difference is rounded again. Here 12 x 12 x 6 gives 288 / 72 = 4, less 0.5 for the top
        // is 3.5, shown as 4.
        c.total_area = total_area(k.h, k.w, k.d);
        c.cover_codes[0] = face_letter(k.code);
        apply_cover_codes(c);
        const Single shown = open_area(c);
        EXPECT_EQ(shown.to_float(), static_cast<float>(k.shown)) << k.name;
        EXPECT_EQ(usable_open_area(shown).to_float(), static_cast<float>(k.used)) << k.name;
    }

    // 10 x 10 x 10: total 4 (from 4.17), the six faces add up to 4.17, so the
    // open area is a small negative value that shows as 0 and is used as 1.
    EnclosureCase c;
    c.height_in = c.width_in = c.depth_in = sf(10);
    c.total_area = total_area(c.height_in, c.width_in, c.depth_in);
    c.cover_codes = {'T', 'S', 'R', 'F', 'B', 'O'};
    apply_cover_codes(c);
    const Single shown = open_area(c);
    // The bits are compared because -0 and 0 are equal as floats; a zero that kept its minus sign
    // would pass an ordinary comparison.
    EXPECT_EQ(shown.bits(), 0u) << "a negative value rounding to zero gives plain 0";
    EXPECT_EQ(usable_open_area(shown).to_float(), 1.0f);
    // The lower limit of 1 also holds for a plainly negative area, while an area above it passes
    // through unchanged.
    EXPECT_EQ(usable_open_area(sf(-3)).to_float(), 1.0f);
    EXPECT_EQ(usable_open_area(sf(22)).to_float(), 22.0f);
}

TEST_P(CaseCalculations, FaceCodes) {
    for (const char* code : {"T", "t", "S", "s", "R", "r", "F", "f", "B", "b", "O", "o"})
        EXPECT_NE(face_for_code(code), nullptr) << code;
    // The last two are the bytes of 'T' and 't' with the top bit set; they must not be folded into
    // a letter. A trailing blank or a doubled letter is refused as well, since the whole text has
    // to be one letter.
    for (const char* code : {"", " ", "TOP", "TT", "T ", "x", "0", "\xd4", "\xf4"})
        EXPECT_EQ(face_for_code(code), nullptr) << '"' << code << '"';
    EXPECT_EQ(face_for_code("o")->cover, &EnclosureCase::cover_opposite);
    EXPECT_EQ(face_letter("o"), 'O');
    EXPECT_EQ(face_letter("TOP"), '\0');
    EXPECT_EQ(face_area(sf(12), sf(12)).to_float(), 1.0f);
    EXPECT_EQ(face_area(sf(12), sf(6)).to_float(), 0.5f);
    // The product of the sides, about 1e76, is far beyond what a Single can hold even after the
    // division by 144, so this overflow comes from storing the area and not from making it whole.
    EXPECT_EQ(fault_of([] { face_area(sf(1e38f), sf(1e38f)); }),
              (std::pair<std::string, std::uint16_t>{"Overflow", case_fault_places::face_area}));
}

// The expected figures agree with ambient + Btu/hr / (0.85 x open area). For 100 W on 22 square
// feet that is 95 + 341.4 / 18.7 = 113.26, shown as 113. The sum is rounded as a whole, ambient
// included, which is why a fractional ambient without heat still gives a whole number.
TEST_P(CaseCalculations, HeatPathTemperature) {
    struct Case {
        const char* name;
        Single watts, open, ambient;
        int expected;
    } const cases[] = {
        {"100 W on 22 sq ft at 95", sf(100), sf(22), sf(95), 113},
        {"500 W on 22 sq ft at 95", sf(500), sf(22), sf(95), 186},
        {"500 W on 40 sq ft at 80", sf(500), sf(40), sf(80), 130},
        {"no heat: the ambient made whole", sf(0), sf(22), sf(95), 95},
        {"no heat, ambient tie 95.5 goes to 96", sf(0), sf(22), 95.5_s, 96},
        {"no heat, ambient tie 94.5 goes to 94", sf(0), sf(22), 94.5_s, 94},
        {"negative ambient", sf(0), sf(22), -40.5_s, -40},
        // 284.5 and a little more in the evaluation format; storage
        // precision would give 284.
        {"425 W on 6 sq ft at 0", sf(425), sf(6), sf(0), 285},
    };
    for (const Case& k : cases) {
        const Single btuh = heat_btuh(k.watts);
        EXPECT_EQ(calc_temp_f(btuh, k.open, k.ambient).value, k.expected) << k.name;
    }

    EXPECT_EQ(heat_btuh(sf(100)).bits(), Single::from_float(341.4f).bits());
    // 750 x 3.414 is 2560.50002574920654296875 before it is stored, 2560.5 after.
    EXPECT_EQ(heat_btuh(sf(750)).to_float(), 2560.5f);

    // 341400 Btu/hr on one square foot gives a temperature far above 32767.
    EXPECT_EQ(fault_of([] { calc_temp_f(heat_btuh(sf(100000)), sf(1), sf(95)); }),
              (std::pair<std::string, std::uint16_t>{"Overflow", case_fault_places::calc_temp}));
    // An open area of 0 is a fault here; usable_open_area, which raises it to 1, has to come
    // first.
    EXPECT_EQ(fault_of([] { calc_temp_f(sf(5), sf(0), sf(95)); }),
              (std::pair<std::string, std::uint16_t>{"Division by zero", case_fault_places::calc_temp}));
}

// The heat is (measured - ambient) x open area / 3.414, and 0 when the measurement is not above
// the ambient. The 0.85 of the heat path has no part in it, so the two are not inverses: 100 W
// gave 113 degrees above, but 113 measured at 95 on 22 square feet gives 116 W.
TEST_P(CaseCalculations, MeasuredPathHeat) {
    struct Case {
        const char* name;
        Single measured, ambient, open;
        int expected;
    } const cases[] = {
        {"110 at 95 on 22 sq ft: 96.66", sf(110), sf(95), sf(22), 97},
        {"below the ambient", sf(90), sf(95), sf(22), 0},
        {"equal to the ambient", sf(95), sf(95), sf(22), 0},
        {"measured fraction", 110.5_s, sf(95), sf(22), 100},
        // 1.707 is stored as exactly half the stored 3.414: a true tie.
        {"tie 0.5 goes to 0", 1.707_s, sf(0), sf(1), 0},
        // Storage precision would give 8078.
        {"235 at 95 on 197 sq ft", sf(235), sf(95), sf(197), 8079},
    };
    for (const Case& k : cases)
        EXPECT_EQ(measured_heat_watts(k.measured, k.ambient, k.open).value, k.expected) << k.name;

    EXPECT_EQ(fault_of([] { measured_heat_watts(sf(1e6f), sf(0), sf(22)); }),
              (std::pair<std::string, std::uint16_t>{"Overflow", case_fault_places::measured_heat}));
}

// The two paths on one record, as a redo takes them: the measured path sets
// the calculated temperature back to 0, so cooling goes by the measurement.
TEST_P(CaseCalculations, PathsOnTheRecord) {
    EnclosureCase c;
    c.open_area = sf(22);
    c.ambient_f = sf(95);
    c.desired_f = sf(100);
    c.heat_watts = sf(100);
    // The call returns the temperature and also stores it in the record along with the heat in
    // Btu/hr, so both are checked.
    EXPECT_EQ(apply_heat_path(c).value, 113);
    EXPECT_EQ(c.calc_temp_f.to_float(), 113.0f);
    EXPECT_EQ(c.heat_btuh.bits(), Single::from_float(341.4f).bits());
    EXPECT_TRUE(cooling_needed(c));

    c.measured_f = sf(100);
    // The measurement equals the desired 100. Had the 113 from the first path stayed in the
    // record, cooling would still be reported as needed.
    apply_measured_path(c);
    EXPECT_EQ(c.calc_temp_f.to_float(), 0.0f);
    EXPECT_EQ(c.heat_watts.to_float(), 32.0f);  // 5 x 22 / 3.414 = 32.2
    EXPECT_FALSE(cooling_needed(c)) << "measured equal to desired";
}

TEST_P(CaseCalculations, Decisions) {
    // A dimension has to be strictly above 0; minus zero counts as zero and is refused.
    EXPECT_FALSE(dimension_accepted(sf(0)));
    EXPECT_FALSE(dimension_accepted(-0.0_s));
    EXPECT_FALSE(dimension_accepted(sf(-5)));
    EXPECT_TRUE(dimension_accepted(Single::from_bits(1)));  // the smallest Single above 0

    // A measured temperature counts as given only when it is above 0, so 0 and below take the heat
    // path.
    EXPECT_EQ(temperature_path(sf(0)), TemperaturePath::heat);
    EXPECT_EQ(temperature_path(sf(-10)), TemperaturePath::heat);
    EXPECT_EQ(temperature_path(0.5_s), TemperaturePath::measured);

    // Cooling is needed when either temperature is strictly above the desired one. An unused
    // temperature is held as 0 and still takes part in the comparison, so a desired -0.5 asks for
    // cooling with nothing measured.
    struct Case {
        const char* name;
        Single calc, measured, desired;
        bool needed;
    } const cases[] = {
        {"calculated above desired", sf(113), sf(0), sf(90), true},
        {"calculated equal to desired", sf(90), sf(0), sf(90), false},
        {"measured above desired", sf(0), 110.5_s, sf(110), true},
        {"measured equal to desired", sf(0), 110.5_s, 110.5_s, false},
        {"desired below 0 with nothing measured", sf(0), sf(0), -0.5_s, true},
        {"both below desired", sf(80), sf(0), sf(90), false},
    };
    for (const Case& k : cases) {
        EnclosureCase c;
        c.calc_temp_f = k.calc;
        c.measured_f = k.measured;
        c.desired_f = k.desired;
        EXPECT_EQ(cooling_needed(c), k.needed) << k.name;
    }
}

}  // namespace
