// The four equipment stages driven one by one through the in-memory
// terminal: what each leaves on the screen, in which colours, and where it
// hands the dialogue on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "numeric/literal.hpp"
#include "selection/steps.hpp"
#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"

using test_support::MemoryTerminal;
using namespace console;
using namespace numeric;
using namespace screen;
using namespace numeric::literals;
using namespace selection;
using namespace sizing;

namespace {

// White and yellow here are foreground 15 and 14 on background 0. The tests compare whole
// attribute bytes, so a changed background fails them as well as a changed foreground.
const std::uint8_t white = make_attribute(15, 0);
const std::uint8_t yellow = make_attribute(14, 0);

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// base with text laid over it from col on.
std::string over(std::string base, int col, const std::string& text) {
    // Columns count from 1, string positions from 0. The text overwrites as many characters as it
    // has, so an 80-column row stays 80 long as long as the text ends by column 80; a longer one
    // would lengthen the string and fail the comparison.
    base.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return base;
}

// A row that is blank but for text from col on.
std::string row_with(int col, const std::string& text) { return over(blanks(80), col, text); }

// A row filled with '#', then blanked from col_from to col_to.
std::string marked_except(int col_from, int col_to) {
    // Both ends are included, hence the + 1: marked_except(20, 73) blanks 54 columns and keeps '#'
    // in 1 to 19 and 74 to 80.
    return over(std::string(80, '#'), col_from, blanks(col_to - col_from + 1));
}

// One stage's world: the console on a memory terminal and a prepared case,
// entered in 15 on 0 as the dialogue leaves it before a stage.
struct Bench {
    // The order of these members matters: the console is built on the terminal, and the dialogue
    // on the console and the case. Members are initialised in the order declared, so moving one up
    // would hand a reference to something not yet constructed.
    MemoryTerminal term;
    Console con{term};
    EnclosureCase c;
    Dialogue d{con, c};

    // The total area comes last with a default because, among the stages tested here, the heater
    // is the one whose cases vary it; the cooling stages are given the open area.
    Bench(Single open_area, Single ambient, Single desired, Single watts, Single total = 0_s) {
        c.open_area = open_area;
        c.total_area = total;
        c.ambient_f = ambient;
        c.desired_f = desired;
        c.heat_watts = watts;
        c.heat_btuh = 99_s;  // stale: the air conditioner works it out afresh
        con.set_colour(15, 0);
    }

    // '#' over every column of the rows, to see what a stage blanks.
    void mark(int first, int last) {
        // The cursor is placed afresh for each row, so the marks do not depend on where writing a
        // full 80 columns leaves it.
        for (int r = first; r <= last; ++r) {
            con.move_cursor(r, 1);
            con.write_text(std::string(80, '#'), no_line_end);
        }
    }

    const Screen& s() const { return con.screen(); }
    std::string row(int r) const { return test_support::row_text(s(), r); }
    std::uint8_t attr(int r, int col) const { return s().cell(r, col).attr; }
    // Every cell from col on, len of them, in the attribute.
    bool span_in(int r, int col, std::size_t len, std::uint8_t a) const {
        // A length of 0 gives true without looking at a cell. The callers rely on this for list
        // rows expected to stay blank, where the expected text is empty.
        for (int i = col; i < col + static_cast<int>(len); ++i)
            if (s().cell(r, i).attr != a) return false;
        return true;
    }
};

// ---------------------------------------------------------------- air conditioner

const std::string low_limit = "AIR CONDITIONERS HAVE A 65 [F] LOW TEMP. LIMIT";
const std::string high_limit = "AIR CONDITIONERS HAVE A 125 [F] HIGH AMBIENT TEMP. LIMIT";
const std::string supply_note = "FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG.";

// The expected figures agree with (watts x 3.414 + open area x (ambient - desired)) x factor.
// First case: (1707 + 40 x 20) x 1.1 = 2757.7, shown as 2758. The cases take factor 1.0 at a
// difference of 15, 1.1 at 20, and 1.2 at 35 and 45. Using the stale 99 Btu/hr from the bench
// instead of 1707 would give about 989.
TEST(AirConditionerStage, CapacityDesignationAndLimits) {
    struct Case {
        const char* name;
        Single open, ambient, desired, watts;
        std::string row12;  // from column 17 (result) or 20 (limit)
        const char* model;  // nullptr: a limit message, nothing below it
    } const cases[] = {
        {"factor 1.1", 40_s, 100_s, 80_s, 500_s, " 2758 BTU/HR OF AIR CONDITIONING IS REQUIRED", "QX-5303-LC"},
        {"difference of 15 takes 1.0, 1303.5 to even", 30_s, 95_s, 80_s, 250_s,
         " 1304 BTU/HR OF AIR CONDITIONING IS REQUIRED", "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
        {"factor 1.2", 60_s, 110_s, 75_s, 1500_s, " 8665 BTU/HR OF AIR CONDITIONING IS REQUIRED", "QX-5307-LC"},
        {"desired 65 passes", 40_s, 100_s, 65_s, 500_s, " 3728 BTU/HR OF AIR CONDITIONING IS REQUIRED",
         "QX-5304-LC OR QX-5804-TC (TOP-MOUNT)"},
        {"ambient 125 passes", 40_s, 125_s, 80_s, 500_s, " 4208 BTU/HR OF AIR CONDITIONING IS REQUIRED", "QX-5305-LC"},
        {"desired 64.9", 40_s, 100_s, 64.9_s, 500_s, low_limit, nullptr},
        {"ambient 125.5", 40_s, 125.5_s, 80_s, 500_s, high_limit, nullptr},
        {"both limits: the low one alone", 40_s, 130_s, 60_s, 500_s, low_limit, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bench b(k.open, k.ambient, k.desired, k.watts);
        // Row 12 is left out of the marking, so the comparisons below expect plain blanks around
        // its text. The marked rows show how far the stage's own blanking reaches.
        b.mark(13, 23);
        EXPECT_EQ(air_conditioner_stage(b.d), Step::menu_with_blanking);
        if (k.model) {
            const std::string catalogue = std::string("USE CORVANE CATALOG NUMBER:  ") + k.model;
            EXPECT_EQ(b.row(12), row_with(17, k.row12));
            // The row is blanked before the text goes in: the marks in columns 1 to 14 and behind
            // the catalogue number are gone, and column 80 alone keeps its '#'.
            EXPECT_EQ(b.row(14), over(marked_except(1, 79), 15, catalogue));
            EXPECT_EQ(b.row(16), over(marked_except(1, 79), 14, supply_note));
            EXPECT_TRUE(b.span_in(12, 17, k.row12.size(), yellow));
            EXPECT_TRUE(b.span_in(14, 15, catalogue.size(), yellow));
            EXPECT_TRUE(b.span_in(16, 14, supply_note.size(), white));
            // The catalogue note is already white while the two lines above it are yellow, and the
            // stage leaves that white set for whatever is written next.
            EXPECT_EQ(b.s().foreground(), 15);
        } else {
            // A limit message starts three columns further right than a result. It comes out white
            // here because the bench set 15 on 0 before the stage was entered.
            EXPECT_EQ(b.row(12), row_with(20, k.row12));
            EXPECT_EQ(b.attr(12, 20), white);
            // With a limit message the catalogue rows are still blanked but get no text, so
            // nothing from an earlier screen stays below the message.
            EXPECT_EQ(b.row(14), marked_except(1, 79));
            EXPECT_EQ(b.row(16), marked_except(1, 79));
        }
        // The work rows are blanked, column 80 aside.
        for (int r : {13, 15, 17, 18, 19, 20, 21, 22, 23}) EXPECT_EQ(b.row(r), marked_except(1, 79)) << r;
    }
}

// The limit messages set no colour: the stage that sent the case decides.
TEST(AirConditionerStage, LimitMessageInTheColourOfTheStageBefore) {
    struct Case {
        const char* name;
        Step (*before)(Dialogue&);
        Single ambient, desired;
        const std::string& message;
        std::uint8_t colour;
    } const cases[] = {
        {"heat exchangers, low", heat_exchanger_stage, 80_s, 60_s, low_limit, yellow},
        {"heat exchangers, high", heat_exchanger_stage, 130_s, 131_s, high_limit, yellow},
        {"heat exchangers, both", heat_exchanger_stage, 130_s, 60_s, low_limit, yellow},
        {"fan packages, low", fan_package_stage, 60_s, 62_s, low_limit, white},
        {"fan packages, high", fan_package_stage, 130_s, 120_s, high_limit, white},
        {"fan packages, both", fan_package_stage, 130_s, 60_s, low_limit, white},
    };
    // Two stages run in turn on the same bench, so the console's colour carries over from the
    // first to the second. The heat-exchanger stage leaves 14 and the fan-package stage 15, which
    // is why the same message is expected in two colours.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bench b(40_s, k.ambient, k.desired, 500_s);
        // The first stage must really hand the case on, or the colour check means nothing. The
        // \"fan packages, low\" case does so although 62 is above the ambient 60, because no
        // package comes down to it. A failed ASSERT ends the whole test, not just this case.
        ASSERT_EQ(k.before(b.d), Step::air_conditioner);
        EXPECT_EQ(air_conditioner_stage(b.d), Step::menu_with_blanking);
        EXPECT_EQ(b.row(12), row_with(20, k.message));
        EXPECT_TRUE(b.span_in(12, 20, k.message.size(), k.colour));
        for (int r = 13; r <= 23; ++r) EXPECT_EQ(b.row(r), blanks(80)) << r;
        // The bench's 99 is still there: when a limit applies, the stage ends without storing a
        // heat figure in the case.
        EXPECT_EQ(b.c.heat_btuh.to_float(), 99.0f);
    }
}

// ---------------------------------------------------------------- heat exchangers

std::string hx_line(int units, int model, int temp) {
    // The model digit lands inside the catalogue number and two units add the plural S: hx_line(2,
    // 3, 98) reads \"ENCLOSURE TEMP. WITH 2 WV-6300-P HEAT EXCHANGERS = 98 [F]\".
    return "ENCLOSURE TEMP. WITH " + std::to_string(units) + " WV-6" + std::to_string(model) + "00-P HEAT EXCHANGER" +
           (units == 2 ? "S" : "") + " = " + std::to_string(temp) + " [F]";
}

// The two halves of one 98-character prompt as an 80-column screen splits it: 33 characters of
// text and 47 blanks fill the first row, and the remaining 18 characters fall on the next.
const std::string am_first = "ENTER 'A' TO SIZE AIR CONDITIONER" + blanks(47);
const std::string am_second = "ENTER 'M' FOR MENU";

// Each model has a fixed row from 15 to 18, and a model that is not enough leaves its row blank
// instead of letting the others move up. At 300 W with 100 desired, one unit of model 3 is not
// enough but two reach 98, so the line names two; one unit of model 4 already reaches 98.
TEST(HeatExchangerStage, EachModelWithItsSmallestCount) {
    struct Case {
        const char* name;
        Single open, ambient, desired, watts;
        std::string rows[4];  // rows 15 to 18; empty: the row stays blank
    } const cases[] = {
        {"one unit of every model",
         40_s,
         80_s,
         97_s,
         200_s,
         {hx_line(1, 1, 94), hx_line(1, 2, 91), hx_line(1, 3, 87), hx_line(1, 4, 85)}},
        {"equal to desired is enough", 40_s, 80_s, 95_s, 500_s, {"", "", hx_line(1, 3, 95), hx_line(1, 4, 92)}},
        {"two units of model 3, one of model 4",
         20_s,
         90_s,
         100_s,
         300_s,
         {"", "", hx_line(2, 3, 98), hx_line(1, 4, 98)}},
        {"only model 4, two units", 40_s, 80_s, 88_s, 500_s, {"", "", "", hx_line(2, 4, 88)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bench b(k.open, k.ambient, k.desired, k.watts);
        // Marking row 12 shows that this stage clears just columns 20 to 73 of it and leaves the
        // rest as it was.
        b.mark(12, 12);
        b.term.type("m\r");
        EXPECT_EQ(heat_exchanger_stage(b.d), Step::menu_with_blanking);
        EXPECT_EQ(b.row(12), marked_except(20, 73));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(b.row(15 + i), row_with(1, k.rows[i])) << 15 + i;
            EXPECT_TRUE(b.span_in(15 + i, 1, k.rows[i].size(), yellow)) << 15 + i;
        }
        EXPECT_EQ(b.row(19), row_with(1, "FOR OTHER THAN 115 VAC, REFER TO CATALOG."));
        EXPECT_EQ(b.row(20), blanks(80));
        // 98 characters from column 1: "ENTER 'M' FOR MENU" starts row 22.
        EXPECT_EQ(b.row(21), am_first);
        EXPECT_EQ(b.row(22), row_with(1, am_second));
        // The answer is echoed as typed, in lower case, though it is matched in either case.
        EXPECT_EQ(b.row(23), row_with(1, "? m"));
        EXPECT_TRUE(b.span_in(19, 1, 41, yellow));
        EXPECT_TRUE(b.span_in(21, 1, 80, yellow));
        EXPECT_TRUE(b.span_in(22, 1, am_second.size(), yellow));
        EXPECT_TRUE(b.span_in(23, 1, 3, yellow));
        // The stage does not restore white; the limit messages of the air conditioner depend on
        // this colour being left behind.
        EXPECT_EQ(b.s().foreground(), 14);
    }
}

TEST(HeatExchangerStage, LargestModelNotEnoughGoesStraightOn) {
    Bench b(40_s, 80_s, 87_s, 500_s);  // model 4 with two units gives 88
    b.mark(12, 12);
    // An answer is kept waiting so that a stage which wrongly asked would consume it and go to the
    // menu. Both keys still being there afterwards shows that no question was put.
    b.term.type("m\r");
    EXPECT_EQ(heat_exchanger_stage(b.d), Step::air_conditioner);
    EXPECT_EQ(b.term.keys.size(), 2u) << "no prompt was read";
    EXPECT_EQ(b.row(12), marked_except(20, 73));
    // Neither the list nor the catalogue note appears, so the stage has settled that no model is
    // enough before it writes to these rows.
    for (int r = 13; r <= 24; ++r) EXPECT_EQ(b.row(r), blanks(80)) << r;
    EXPECT_EQ(b.s().foreground(), 14);
}

TEST(HeatExchangerStage, AnswersAtThePrompt) {
    struct Case {
        const char* keys;
        Step next;
    } const cases[] = {
        {"A\r", Step::air_conditioner},         {"a\r", Step::air_conditioner},
        {"M\r", Step::menu_with_blanking},      {"m\r", Step::menu_with_blanking},
        {"x\r\rm\r", Step::menu_with_blanking}, {"AM\rma\rA\r", Step::air_conditioner},
    };
    // The bench uses a case in which each model is enough, so the prompt is sure to be reached. A
    // wrong letter, an empty line and two-letter answers such as \"AM\" are each asked again.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        Bench b(40_s, 80_s, 97_s, 200_s);
        b.term.type(k.keys);
        EXPECT_EQ(heat_exchanger_stage(b.d), k.next);
        // Keys left over would mean that an earlier, wrong answer had been accepted.
        EXPECT_TRUE(b.term.keys.empty());
    }
}

TEST(HeatExchangerStage, WrongAnswerAsksAgainBelowTheSameList) {
    Bench b(40_s, 80_s, 95_s, 500_s);
    b.term.type("x\r");
    // RunEnded leaves the screen as it stood at the second prompt, which lets the checks below
    // look at the state between two answers.
    EXPECT_THROW(heat_exchanger_stage(b.d), RunEnded);  // the keys ran out at the second prompt
    EXPECT_EQ(b.row(17), row_with(1, hx_line(1, 3, 95)));
    EXPECT_EQ(b.row(18), row_with(1, hx_line(1, 4, 92)));
    EXPECT_EQ(b.row(21), am_first);
    EXPECT_EQ(b.row(22), row_with(1, am_second));
    // The prompt is written over the old answer.
    EXPECT_EQ(b.row(23), row_with(1, "? x"));
    // The cursor waits behind the rewritten \"? \", on top of the old x, which stays visible until
    // something is typed over it.
    EXPECT_EQ(b.s().cursor_row(), 23);
    EXPECT_EQ(b.s().cursor_col(), 3);
    EXPECT_EQ(b.row(24), blanks(80));
}

// ---------------------------------------------------------------- fan packages

const std::string fan_before[3] = {
    "Enclosure temp. when FP-700-RS fan package is used=",
    "Enclosure temp. when FP-710-RS  fan package is used=",
    "Enclosure temp. when FP-7200-RS fan package is used=",
};

// Packages count from 1 and the array from 0, so fan_line(2, 88) takes fan_before[1]. The two
// blanks behind FP-710-RS belong to the expected text; closing them up would break the row
// comparisons.
std::string fan_line(int package, int temp) { return fan_before[package - 1] + " " + std::to_string(temp) + " [F]"; }

// The expected flows agree with 4 x watts / (desired - ambient): 200 W over 17 degrees is 47.06,
// shown as 47, and 500 W over 15 is 133.3, shown as 133. With desired equal to ambient that
// divisor would be 0, and the stage hands the case over without showing a flow.
TEST(FanPackageStage, AirFlowAndThePackagesThatAreEnough) {
    struct Case {
        const char* name;
        Single ambient, desired, watts;
        int air_flow;         // 0: handed over to the air conditioner
        std::string rows[3];  // rows 15 to 17
    } const cases[] = {
        {"three lines", 80_s, 97_s, 200_s, 47, {fan_line(1, 88), fan_line(2, 83), fan_line(3, 81)}},
        {"two lines", 80_s, 95_s, 500_s, 133, {"", fan_line(2, 88), fan_line(3, 84)}},
        {"equal to desired is enough", 80_s, 88_s, 500_s, 250, {"", fan_line(2, 88), fan_line(3, 84)}},
        {"one line", 80_s, 86_s, 500_s, 333, {"", "", fan_line(3, 84)}},
        {"largest package not enough", 80_s, 83_s, 500_s, 0, {"", "", ""}},
        {"desired not above ambient", 80_s, 80_s, 50_s, 0, {"", "", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bench b(40_s, k.ambient, k.desired, k.watts);
        b.mark(12, 12);
        // The result is kept and judged further down, because the list rows and the final colour
        // are checked alike for both outcomes.
        const Step next = fan_package_stage(b.d);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b.row(15 + i), row_with(1, k.rows[i])) << 15 + i;
            EXPECT_TRUE(b.span_in(15 + i, 1, k.rows[i].size(), yellow)) << 15 + i;
        }
        // The first package's line carries 21 blanks behind "[F]", to column 79.
        if (!k.rows[0].empty()) {
            // The visible line is 51 + 7 = 58 characters long, and 58 + 21 = 79. Trailing blanks
            // look like an empty row in the text, so their colour is what proves they were
            // written.
            EXPECT_TRUE(b.span_in(15, 1, 79, yellow));
        }
        // Whatever follows, the stage ends in 15 on 0.
        EXPECT_EQ(b.s().foreground(), 15);
        if (k.air_flow == 0) {
            EXPECT_EQ(next, Step::air_conditioner);
            // Row 12 is cleared even when the case is handed on, so no old text stays around the
            // air conditioner's message.
            EXPECT_EQ(b.row(12), marked_except(20, 76));
            continue;
        }
        EXPECT_EQ(next, Step::menu_with_blanking);
        const std::string flow = "Required Air Flow = " + std::to_string(k.air_flow) + " CFM";
        EXPECT_EQ(b.row(12), over(marked_except(20, 76), 26, flow));
        EXPECT_TRUE(b.span_in(12, 26, flow.size(), yellow));
        // Column 20 lies in the blanked part to the left of the flow text. Its white shows that
        // the blanking was written before the colour changed to yellow.
        EXPECT_EQ(b.attr(12, 20), white);
    }
}

// ---------------------------------------------------------------- heater

TEST(HeaterStage, PowerOrNoHeater) {
    // The heat follows total area x temperature rise: 50 x 70 gives 1283 W uninsulated and 50 x 50
    // gives 916 W. Insulation cuts it to about a fifth, 257 W. The decision is made on the rounded
    // figure, so 10 square feet over a rise of 0.01 comes to 0 and needs no heater.
    struct Case {
        const char* name;
        Single total, ambient, desired;
        const char* keys;
        int col;
        std::string text;
    } const cases[] = {
        {"uninsulated", 50_s, 0_s, 70_s, "U\r", 24, "REQUIRED HEAT = 1283 [WATTS]"},
        {"insulated", 50_s, 0_s, 70_s, "i\r", 24, "REQUIRED HEAT = 257 [WATTS]"},
        {"uninsulated, smaller rise", 50_s, 20_s, 70_s, "u\r", 24, "REQUIRED HEAT = 916 [WATTS]"},
        {"insulated, larger enclosure", 100_s, 40_s, 70_s, "I\r", 24, "REQUIRED HEAT = 220 [WATTS]"},
        {"wrong answers asked again", 50_s, 0_s, 70_s, "x\r\rUI\ri\r", 24, "REQUIRED HEAT = 257 [WATTS]"},
        {"desired equal to ambient", 100_s, 70_s, 70_s, "U\r", 28, "HEATER IS NOT REQUIRED"},
        {"ambient above desired", 100_s, 75_s, 70_s, "U\r", 28, "HEATER IS NOT REQUIRED"},
        {"rounds to 0", 10_s, 70_s, 70.01_s, "U\r", 28, "HEATER IS NOT REQUIRED"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The open area of 1 differs from each total used here, so a stage working from the wrong
        // area would show a different power.
        Bench b(1_s, k.ambient, k.desired, 0_s, k.total);
        b.mark(12, 23);
        b.term.type(k.keys);
        EXPECT_EQ(heater_stage(b.d), Step::menu_without_blanking);
        // The insulation question is read even where no heater turns out to be required.
        EXPECT_TRUE(b.term.keys.empty());
        // Row 12 is blanked over columns 1 to 78 before the result.
        EXPECT_EQ(b.row(12), over(marked_except(1, 78), k.col, k.text));
        EXPECT_TRUE(b.span_in(12, k.col, k.text.size(), yellow));
        // Rows 15 and 16, which held the question and its answer, are wiped too. These rows are
        // cleared to column 79, one further than row 12.
        for (int r = 13; r <= 23; ++r) EXPECT_EQ(b.row(r), marked_except(1, 79)) << r;
        // The menu, entered without blanking, sets its own colour.
        EXPECT_EQ(b.s().foreground(), 14);
    }
}

TEST(HeaterStage, WrongAnswerBringsTheQuestionBackOnRow15) {
    Bench b(1_s, 0_s, 70_s, 0_s, 50_s);
    b.term.type("x\r");
    EXPECT_THROW(heater_stage(b.d), RunEnded);  // the keys ran out at the second question
    EXPECT_EQ(b.row(15), row_with(1, "ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED"));
    EXPECT_EQ(b.row(16), row_with(1, "? x"));
    // The question is put back on its old rows instead of moving down, and the cursor stands
    // behind \"? \" on the earlier x.
    EXPECT_EQ(b.s().cursor_row(), 16);
    EXPECT_EQ(b.s().cursor_col(), 3);
    EXPECT_EQ(b.row(17), blanks(80));
}

// A figure outside the whole-number range ends the run before the stage
// shows a line of its own.
TEST(Stages, FigureOutOfRangeIsAnOverflow) {
    struct Case {
        const char* name;
        Step (*stage)(Dialogue&);
        Single total, ambient, desired, watts;
        std::vector<int> result_rows;  // still blank
    } const cases[] = {
        {"capacity", air_conditioner_stage, 0_s, 100_s, 80_s, 100000_s, {12, 14, 16}},
        {"heat-exchanger temperature", heat_exchanger_stage, 0_s, 80_s, 100_s, 1000000_s, {15, 16, 17, 18, 19}},
        // 1 W over a rise of a ten-thousandth of a degree: above 32767 CFM
        {"air flow", fan_package_stage, 0_s, 80_s, 80.0001_s, 1_s, {15, 16, 17}},
        {"heater power of 36657 W", heater_stage, 1000_s, 0_s, 100_s, 0_s, {12}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bench b(40_s, k.ambient, k.desired, k.watts, k.total);
        // The heater needs an answer before it calculates; the other stages fault without having
        // read it.
        b.term.type("U\r");
        // A try block is used instead of EXPECT_THROW because the message has to be read from the
        // fault. ADD_FAILURE does not leave the test, so the rows are still checked when nothing
        // was thrown.
        try {
            k.stage(b.d);
            ADD_FAILURE() << "no fault";
        } catch (const Fault& f) {
            EXPECT_STREQ(f.message, "Overflow");
        }
        for (int r : k.result_rows) EXPECT_EQ(b.row(r), blanks(80)) << r;
    }
}

}  // namespace
