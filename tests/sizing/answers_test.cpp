// The one-letter answers: each letter in either case, nothing else.
#include "sizing/answers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using namespace sizing;

namespace {

TEST(LetterAnswers, EachLetterInEitherCase) {
    EXPECT_EQ(match_letter("Y", nema_answers), CoolingEquipment::heat_exchangers);
    EXPECT_EQ(match_letter("n", nema_answers), CoolingEquipment::fan_packages);
    EXPECT_EQ(match_letter("y", surfaces_answers), Surfaces::all_free);
    EXPECT_EQ(match_letter("N", surfaces_answers), Surfaces::some_covered);
    EXPECT_EQ(match_letter("a", after_heat_exchangers_answers), AfterHeatExchangers::air_conditioner);
    EXPECT_EQ(match_letter("M", after_heat_exchangers_answers), AfterHeatExchangers::menu);
    EXPECT_EQ(match_letter("i", insulation_answers), Insulation::insulated);
    EXPECT_EQ(match_letter("U", insulation_answers), Insulation::uninsulated);
}

// Only the whole text counts, and only ASCII letters fold: a byte with the
// top bit set is never a letter's other case.
TEST(LetterAnswers, AnythingElseIsNoAnswer) {
    for (std::string_view a : {"", " ", "YY", "Y ", " Y", "yes", "I", "\xd9", "\xf9", "\x19"})
        EXPECT_EQ(match_letter(a, nema_answers), std::nullopt) << '"' << a << '"';
    EXPECT_EQ(match_letter("Y", insulation_answers), std::nullopt);
}

}  // namespace
