// The equipment stages through the real program, one road per test: the
// case typed in through the dialogue, the stage's screen with its colours,
// and the menu it ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// A free enclosure whose total area, and so open area, is the one a road
// needs: (HW + HD + WD) / 72 square feet.
struct Enclosure {
    const char* keys;
    const char* size;  // as the size line shows it
    int area;
};
const Enclosure area_20{"24\r24\r18\r", "24 x 24 x 18", 20};
const Enclosure area_40{"48\r24\r24\r", "48 x 24 x 24", 40};
const Enclosure area_50{"36\r36\r32\r", "36 x 36 x 32", 50};
const Enclosure area_100{"60\r60\r30\r", "60 x 60 x 30", 100};

// Temperatures and heat of a heat-path case, and the enclosure temperature
// the dialogue works out from them.
struct Temps {
    int ambient, desired, watts, calc;
};

std::string n(int v) { return std::to_string(v); }

std::vector<Line> joined(std::vector<Line> a, const std::vector<Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rows 2 to 11 as the case entry leaves them.
std::vector<Line> case_rows(const Enclosure& e, const Temps& t) {
    return {
        {2, 10, 12, 0, "CORVANE ENGINEERING -"},
        {2, 32, 9, 0, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"},
        {4, 4, 15, 0, std::string("ENCLOSURE SIZE IS ") + e.size},
        {4, 45, 15, 0, "TOTAL SURFACE AREA = " + n(e.area) + " [sq. ft.]"},
        {6, 10, 15, 0, "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= " + n(e.area) + " [sq. ft.]"},
        {8, 1, 15, 0, "AMBIENT TEMPERATURE    = " + n(t.ambient) + " [F]"},
        {8, 45, 15, 0, "CALCULATED ENCLOSURE TEMP."},
        {9, 1, 15, 0, "DESIRED ENCLOSURE TEMP.= " + n(t.desired) + " [F]"},
        {9, 56, 15, 0, "IS"},
        {10, 1, 15, 0, "HEAT DISSIPATED        = " + n(t.watts) + " [WATTS]"},
        {10, 55, 15, 0, n(t.calc) + " [F]"},
        {11, 1, 15, 0, std::string(80, '-')},
    };
}

// The menu with its entry open on row 23.
const std::vector<Line> menu_lines{
    {20, 1, 15, 0, "CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE"},
    {21, 14, 15, 0, "S - START OVER     Q - RETURN TO DOS (QUIT)"},
    {22, 20, 15, 0, "PRESS PRINT SCREEN FOR HARD COPY"},
    {23, 1, 15, 0, "?"},
};

// The whole screen: the case rows, the stage's lines, the menu; every other
// cell blank. The cursor waits in the menu's entry.
void expect_at_menu(PtySession& s, const Enclosure& e, const Temps& t, const std::vector<Line>& stage,
                    Loc loc = Loc::current()) {
    expect_screen(s, {joined(joined(case_rows(e, t), stage), menu_lines), {}, 0}, default_timeout, loc);
    expect_cursor(s, 23, 3, true, loc);
}

// From the start of the run to the cooling check, all faces free.
void enter_case(PtySession& s, const Enclosure& e, const Temps& t) {
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send(std::string(e.keys) + "y\r" + n(t.ambient) + "\r" + n(t.desired) + "\r\r" + n(t.watts) + "\r");
}

void answer_nema(PtySession& s, const char* answer, Loc loc = Loc::current()) {
    expect_row_text(s, 16, 1, "ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]", loc);
    expect_cursor(s, 17, 3, true, loc);
    s.send(std::string(answer) + "\r");
}

void quit(PtySession& s, Loc loc = Loc::current()) {
    s.send("q\r");
    expect_exit_zero(s, default_timeout, loc);
}

// Stage lines, in the stage's colours.
Line hx_line(int model, int units, int temp) {
    return {14 + model, 1, 14, 0,
            "ENCLOSURE TEMP. WITH " + n(units) + " WV-6" + n(model) + "00-P HEAT EXCHANGER" + (units == 2 ? "S" : "") +
                " = " + n(temp) + " [F]"};
}

const std::vector<Line> am_prompt{
    {19, 1, 14, 0, "FOR OTHER THAN 115 VAC, REFER TO CATALOG."},
    {21, 1, 14, 0, "ENTER 'A' TO SIZE AIR CONDITIONER"},
    {22, 1, 14, 0, "ENTER 'M' FOR MENU"},
    {23, 1, 14, 0, "?"},
};

Line fan_line(int package, int temp) {
    static const char* const before[] = {
        "Enclosure temp. when FP-700-RS fan package is used=",
        "Enclosure temp. when FP-710-RS  fan package is used=",
        "Enclosure temp. when FP-7200-RS fan package is used=",
    };
    std::string text = before[package - 1];
    text += ' ';
    text += n(temp);
    text += " [F]";
    return {14 + package, 1, 14, 0, text};
}

Line air_flow(int cfm) { return {12, 26, 14, 0, "Required Air Flow = " + n(cfm) + " CFM"}; }

std::vector<Line> ac_result(int btuh, const std::string& model) {
    return {
        {12, 18, 14, 0, n(btuh) + " BTU/HR OF AIR CONDITIONING IS REQUIRED"},
        {14, 15, 14, 0, "USE CORVANE CATALOG NUMBER:  " + model},
        {16, 14, 15, 0, "FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG."},
    };
}

const std::string two_models = "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)";

// ---------------------------------------------------------------- heat exchangers

TEST(StagesEndToEnd, HeatExchangersListedThenMenuKeepsTheModelLines) {
    const Temps t{80, 97, 200, 100};
    const std::vector<Line> models{hx_line(1, 1, 94), hx_line(2, 1, 91), hx_line(3, 1, 87), hx_line(4, 1, 85)};
    PtySession s;
    enter_case(s, area_40, t);
    answer_nema(s, "Y");
    expect_screen(s, {joined(joined(case_rows(area_40, t), models), am_prompt), {}, 0});
    expect_cursor(s, 23, 3, true);

    // A wrong answer: the prompt comes again over it.
    s.send("x\r");
    expect_row_text(s, 23, 1, "? x");
    expect_cursor(s, 23, 3, true);
    expect_row_text(s, 22, 1, "ENTER 'M' FOR MENU");

    s.send("m\r");
    expect_at_menu(s, area_40, t, models);
    quit(s);
}

TEST(StagesEndToEnd, HeatExchangersThenAirConditionerOnA) {
    // Model 3 needs two units, model 4 one; the list then gives way to the
    // air conditioner: no wall heat with the ambient below desired.
    const Temps t{90, 100, 300, 150};
    PtySession s;
    enter_case(s, area_20, t);
    answer_nema(s, "y");
    expect_screen(s, {joined(joined(case_rows(area_20, t), {hx_line(3, 2, 98), hx_line(4, 1, 98)}), am_prompt), {}, 0});
    s.send("a\r");
    expect_at_menu(s, area_20, t, ac_result(1024, "QX-5301-LC"));
    quit(s);
}

TEST(StagesEndToEnd, HeatExchangersNotEnoughGoStraightToTheAirConditioner) {
    const Temps t{80, 87, 500, 130};  // model 4 with two units gives 88
    PtySession s;
    enter_case(s, area_40, t);
    answer_nema(s, "y");
    expect_at_menu(s, area_40, t, ac_result(1707, two_models));
    quit(s);
}

// ---------------------------------------------------------------- fan packages

TEST(StagesEndToEnd, FanPackagesFromTheFirstThatIsEnough) {
    const struct {
        const char* name;
        Temps t;
        std::vector<Line> stage;
    } roads[] = {
        {"three lines", {80, 97, 200, 100}, {air_flow(47), fan_line(1, 88), fan_line(2, 83), fan_line(3, 81)}},
        {"two lines", {80, 95, 500, 130}, {air_flow(133), fan_line(2, 88), fan_line(3, 84)}},
        {"one line", {80, 86, 500, 130}, {air_flow(333), fan_line(3, 84)}},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        PtySession s;
        enter_case(s, area_40, r.t);
        answer_nema(s, "n");
        expect_at_menu(s, area_40, r.t, r.stage);
        quit(s);
    }
}

TEST(StagesEndToEnd, FanPackagesHandOverToTheAirConditioner) {
    const struct {
        const char* name;
        Temps t;
        std::vector<Line> stage;
    } roads[] = {
        {"largest package above desired", {80, 83, 500, 130}, ac_result(1707, two_models)},
        {"desired not above ambient", {80, 80, 50, 85}, ac_result(171, "QX-5301-LC")},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        PtySession s;
        enter_case(s, area_40, r.t);
        answer_nema(s, "N");
        expect_at_menu(s, area_40, r.t, r.stage);
        quit(s);
    }
}

// ---------------------------------------------------------------- air-conditioner limits

TEST(StagesEndToEnd, AirConditionerLimitsInTheColourOfTheStageBefore) {
    const std::string low = "AIR CONDITIONERS HAVE A 65 [F] LOW TEMP. LIMIT";
    const std::string high = "AIR CONDITIONERS HAVE A 125 [F] HIGH AMBIENT TEMP. LIMIT";
    const struct {
        const char* name;
        const char* nema;
        Temps t;
        const std::string& message;
        int fg;
    } roads[] = {
        {"low, after the heat exchangers", "y", {80, 60, 500, 130}, low, 14},
        {"high, after the fan packages", "n", {130, 120, 500, 180}, high, 15},
        {"both, the low one first", "n", {130, 60, 500, 180}, low, 15},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        PtySession s;
        enter_case(s, area_40, r.t);
        answer_nema(s, r.nema);
        expect_at_menu(s, area_40, r.t, {{12, 20, r.fg, 0, r.message}});
        quit(s);
    }
}

// ---------------------------------------------------------------- heater

TEST(StagesEndToEnd, HeaterFromTheMenu) {
    const struct {
        const char* name;
        const Enclosure& e;
        Temps t;  // no cooling needed: the menu comes at once
        const char* answer;
        Line result;
    } roads[] = {
        {"insulated", area_100, {40, 70, 0, 40}, "I", {12, 24, 14, 0, "REQUIRED HEAT = 220 [WATTS]"}},
        {"uninsulated", area_50, {0, 70, 0, 0}, "u", {12, 24, 14, 0, "REQUIRED HEAT = 1283 [WATTS]"}},
        {"not required", area_50, {70, 70, 0, 70}, "U", {12, 28, 14, 0, "HEATER IS NOT REQUIRED"}},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        PtySession s;
        enter_case(s, r.e, r.t);
        expect_at_menu(s, r.e, r.t, {});
        s.send("h\r");
        expect_row_text(s, 15, 1, "ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED");
        expect_cursor(s, 16, 3, true);
        s.send(std::string(r.answer) + "\r");
        expect_at_menu(s, r.e, r.t, {r.result});
        quit(s);
    }
}

TEST(StagesEndToEnd, HeaterAsksAgainOnAWrongAnswer) {
    const Temps t{0, 70, 0, 0};
    PtySession s;
    enter_case(s, area_50, t);
    expect_at_menu(s, area_50, t, {});
    s.send("H\r");
    expect_cursor(s, 16, 3, true);
    s.send("x\r");
    // The question again on row 15, its entry on row 16 over the old answer.
    expect_cursor(s, 16, 3, true);
    expect_screen(
        s,
        {joined(case_rows(area_50, t),
                {{15, 1, 15, 0, "ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED"}, {16, 1, 15, 0, "? x"}}),
         {},
         0});
    s.send("i\r");
    expect_at_menu(s, area_50, t, {{12, 24, 14, 0, "REQUIRED HEAT = 257 [WATTS]"}});
    quit(s);
}

TEST(StagesEndToEnd, HeaterPowerOutOfRangeEndsTheRun) {
    // 100 / 3.41 x 1000 x 1.25 = 36657 W, beyond the whole numbers.
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("120\r120\r240\ry\r0\r100\r\r0\r");
    expect_row_text(s, 4, 45, "TOTAL SURFACE AREA = 1000 ");
    expect_cursor(s, 23, 3, true);
    s.send("h\ru\r");
    // The entry on row 16 leaves the cursor on row 17: the report below it.
    expect_row_text(s, 20, 1, "Hit any key to return to system");
    expect_row_text(s, 18, 1, "Overflow in module CORV00   at address ");
    expect_blank(s, 12, 1, 80);
    answer_hit_any_key(s);
    expect_exit_zero(s);
    expect_termios_restored(s);
}

TEST(StagesEndToEnd, HeaterAfterAStageResultReplacesIt) {
    // The fan packages' result, then H: row 12 and the package lines go,
    // the heater's result comes, and the menu again.
    const Temps t{80, 86, 500, 130};
    PtySession s;
    enter_case(s, area_40, t);
    answer_nema(s, "n");
    expect_at_menu(s, area_40, t, {air_flow(333), fan_line(3, 84)});
    s.send("h\r");
    expect_cursor(s, 16, 3, true);
    expect_blank(s, 12, 1, 80);
    expect_blank(s, 17, 1, 80);
    // 6 / (1 x 3.41) x 40 x 1.25 = 87.98
    s.send("u\r");
    expect_at_menu(s, area_40, t, {{12, 24, 14, 0, "REQUIRED HEAT = 88 [WATTS]"}});
    quit(s);
}

}  // namespace
}  // namespace e2e
