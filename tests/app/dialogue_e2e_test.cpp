// The case entry and the flow around it, one road per test, as the user's
// terminal shows them.
#include <gtest/gtest.h>

#include <string>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

const std::string dashes(80, '-');

const Line heading_maker{2, 10, 12, 0, "CORVANE ENGINEERING -"};
const Line heading_title{2, 32, 9, 0, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"};

// The menu with its entry open on row 23.
const std::vector<Line> menu_lines{
    {20, 1, 15, 0, "CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE"},
    {21, 14, 15, 0, "S - START OVER     Q - RETURN TO DOS (QUIT)"},
    {22, 20, 15, 0, "PRESS PRINT SCREEN FOR HARD COPY"},
    {23, 1, 15, 0, "?"},
};

std::vector<Line> joined(std::vector<Line> a, const std::vector<Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expect_menu_entry(PtySession& s, Loc loc = Loc::current()) {
    for (const Line& l : menu_lines) expect_row_text(s, l.row, l.col, l.text, loc);
    expect_cursor(s, 23, 3, true, loc);
}

// Past the start-up screens and through the three dimensions.
void enter_enclosure(PtySession& s, const std::string& dims = "36\r24\r12\r") {
    walk_startup(s);
    expect_dimension_entry(s);
    s.send(dims);
}

TEST(DialogueEndToEnd, FreeEnclosureHeatPathNoCoolingThenQuit) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    expect_row_text(s, 14, 1, "ARE ALL SIDES OF ENCLOSURE FREE TO DISSIPATE HEAT (Y/N)?");
    expect_cursor(s, 16, 3, true);
    s.send("y\r95\r200\r\r100\r");
    expect_menu_entry(s);

    // The whole screen: the heading and the case rows, the menu below.
    expect_screen(s, {joined(
                          {
                              heading_maker,
                              heading_title,
                              {4, 4, 15, 0, "ENCLOSURE SIZE IS 36 x 24 x 12"},
                              {4, 45, 15, 0, "TOTAL SURFACE AREA = 22 [sq. ft.]"},
                              {6, 10, 15, 0, "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 22 [sq. ft.]"},
                              {8, 1, 15, 0, "AMBIENT TEMPERATURE    = 95 [F]"},
                              {8, 45, 15, 0, "CALCULATED ENCLOSURE TEMP."},
                              {9, 1, 15, 0, "DESIRED ENCLOSURE TEMP.= 200 [F]"},
                              {9, 56, 15, 0, "IS"},
                              {10, 1, 15, 0, "HEAT DISSIPATED        = 100 [WATTS]"},
                              {10, 55, 15, 0, "113 [F]"},
                              {11, 1, 15, 0, dashes},
                          },
                          menu_lines),
                      {},
                      0});

    s.send("q\r");
    expect_exit_zero(s);
    for (int row = 1; row <= 25; ++row) expect_blank(s, row, 1, 80);
    expect_cursor(s, 1, 1, true);
    expect_termios_restored(s);
}

TEST(DialogueEndToEnd, AllSixFacesCoveredShowZeroAndUseOne) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    s.send("n\r");
    expect_row_text(s, 14, 1, "TYPE CORRESPONDING LETTER AND 'ENTER' TO IDENTIFY COVERED SURFACES");
    expect_row_text(s, 16, 15, "T - TOP     S - SIDE     R - REAR");
    expect_row_text(s, 17, 15, "F - FRONT   B - BOTTOM   O - OPPOSITE");
    expect_row_text(s, 19, 1, "WHEN FINISHED PRESS 'ENTER' AT ?");
    expect_cursor(s, 20, 3, true);
    // Three codes and the empty entry: no scroll yet.
    s.send("T\rs\rR\r");
    expect_cursor(s, 23, 3, true);
    expect_row_text(s, 2, 10, "CORVANE ENGINEERING -");
    // The fourth, fifth and sixth scroll; no seventh prompt: the next
    // question is the ambient temperature.
    s.send("f\rB\ro\r");
    expect_row_text(s, 6, 10, "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 0 [sq. ft.]");
    expect_row_text(s, 15, 1, "ENTER MAXIMUM AMBIENT TEMPERATURE");
    expect_row_text(s, 16, 1, " IF SIZING A HEATER). ");
    expect_cursor(s, 17, 3, true);
    // Two scrolls: the heading is gone, the size line on row 2.
    expect_row_text(s, 2, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    expect_blank(s, 1, 1, 80);
    // 341.4 / (0.85 x 1) + 95 = 496.6: the open area is taken as 1.
    s.send("95\r600\r\r100\r");
    expect_row_text(s, 10, 54, " 497 [F]");
    expect_menu_entry(s);
}

TEST(DialogueEndToEnd, FourCodesScrollOnce) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    s.send("n\rT\rS\rR\rF\r\r");
    expect_row_text(s, 6, 10, "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 5 [sq. ft.]");
    expect_row_text(s, 1, 10, "CORVANE ENGINEERING -");
    expect_row_text(s, 1, 32, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE");
    expect_colour(s, 1, 10, 30, 12, 0);
    expect_row_text(s, 3, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    expect_blank(s, 2, 1, 80);
    expect_blank(s, 4, 1, 80);
    expect_cursor(s, 17, 3, true);
}

TEST(DialogueEndToEnd, DimensionOfZeroIsAskedAgainInPlace) {
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("0\r");
    // The same place again; the old 0 shows under the cursor, no message.
    expect_cursor(s, 13, 60, true);
    expect_row_text(s, 13, 51, "HEIGHT = 0");
    expect_blank(s, 14, 1, 80);
    expect_blank(s, 15, 1, 80);
    s.send("36\r-24\r");
    expect_row_text(s, 15, 51, "WIDTH = -24");
    expect_cursor(s, 15, 59, true);
    s.send("24\r12\r");
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
}

TEST(DialogueEndToEnd, RefusedDimensionIsAskedAgainBelowTheMessage) {
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("12abc\r");
    expect_row_text(s, 15, 1, "Redo from start");
    expect_row_text(s, 16, 1, "HEIGHT = ");
    expect_row_text(s, 13, 51, "HEIGHT = 12abc");
    expect_blank(s, 14, 1, 80);
    expect_cursor(s, 16, 10, true);
    // The width question then goes to its own row, over the message.
    s.send("36\r");
    expect_row_text(s, 15, 1, "ENTER ENCLOSURE WIDTH ('B' DIMENSION) IN INCHES.  WIDTH = ");
    expect_cursor(s, 15, 59, true);
    s.send("24\r12\r");
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    expect_row_text(s, 4, 45, "TOTAL SURFACE AREA = 22 [sq. ft.]");
}

TEST(DialogueEndToEnd, MeasuredPathThenRedoOnTheHeatPath) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    s.send("y\r95\r");
    expect_row_text(s, 8, 1, "AMBIENT TEMPERATURE    = 95 [F]");
    expect_row_text(s, 15, 1, "ENTER TEMPERATURE DESIRED INSIDE ENCLOSURE IN DEGREES F");
    expect_cursor(s, 16, 3, true);
    s.send("120\r");
    expect_row_text(s, 16, 1, " TEMPERATURE IS AT MAXIMUM.      (IF NOT KNOWN TYPE ENTER) ");
    expect_cursor(s, 17, 3, true);
    // 110 at 95 on 22 sq ft: 96.66 W, shown whole; not above 120, no cooling.
    s.send("110\r");
    expect_menu_entry(s);
    expect_row_text(s, 8, 45, "MEASURED ENCLOSURE TEMP.  ");
    expect_row_text(s, 9, 56, "IS ");
    expect_row_text(s, 10, 1, "CALCULATED HEAT        = 97 [WATTS]  ");
    expect_row_text(s, 10, 54, " 110 [F]  ");
    expect_row_text(s, 11, 1, dashes);

    // Redo: the size line stays, the surfaces question comes again.
    s.send("r\r");
    expect_row_text(s, 14, 1, "ARE ALL SIDES OF ENCLOSURE FREE TO DISSIPATE HEAT (Y/N)?");
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    s.send("y\r95\r120\r\r");
    expect_row_text(s, 15, 1, "ENTER THE AMOUNT OF HEAT DISSIPATED (WATTS) BY THE INTERNAL EQUIPMENT.");
    expect_cursor(s, 16, 3, true);
    s.send("100\r");
    expect_menu_entry(s);
    expect_row_text(s, 8, 45, "CALCULATED ENCLOSURE TEMP.");
    expect_row_text(s, 10, 1, "HEAT DISSIPATED        = 100 [WATTS]  ");
    expect_row_text(s, 10, 54, " 113 [F]     ");
}

TEST(DialogueEndToEnd, CoolingNeededAsksTheNemaQuestion) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    s.send("y\r95\r90\r\r100\r");
    expect_row_text(s, 16, 1, "ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]");
    expect_cursor(s, 17, 3, true);
    // Anything but Y or N asks again, on cleared work rows.
    s.send("maybe\r");
    ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.text(17, 1, 8) == "?       "; })) << s.dump();
    expect_row_text(s, 16, 1, "ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]");
    expect_cursor(s, 17, 3, true);
    break_run_at_entry(s, 17, 3);
    expect_exit_zero(s);
}

TEST(DialogueEndToEnd, StartOverShowsTheTitleButNotTheNotice) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s);
    s.send("y\r95\r200\r\r100\r");
    expect_menu_entry(s);
    s.send("S\r");
    expect_screen(s, title_screen());
    s.send("x");
    expect_dimension_entry(s);
    // A fresh case screen: nothing of the old rows.
    for (int row = 3; row <= 12; ++row) expect_blank(s, row, 1, 80);
    s.send("10\r10\r10\r");
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 10 x 10 x 10");
    expect_row_text(s, 4, 45, "TOTAL SURFACE AREA = 4 [sq. ft.]");
    break_run_at_entry(s, 16, 3);
    expect_exit_zero(s);
}

TEST(DialogueEndToEnd, TotalAreaOutOfRangeEndsWithOverflow) {
    PtySession s;
    spawn_corv00(s);
    enter_enclosure(s, "1000\r1000\r1000\r");
    // The depth entry on row 17 leaves the cursor on row 18: the report
    // line below it, one row left, then the key wait.
    ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.text(21, 1, 31) == "Hit any key to return to system"; }))
        << s.dump();
    expect_row_text(s, 19, 1, "Overflow in module CORV00   at address 0201:");
    expect_row_text(s, 17, 51, "DEPTH = 1000");
    EXPECT_TRUE(s.running());
    answer_hit_any_key(s);
    expect_exit_zero(s);
    expect_termios_restored(s);
}

}  // namespace
}  // namespace e2e
