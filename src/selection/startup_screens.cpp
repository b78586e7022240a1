/*
 * Draws the two opening screens and leads from the notice to the title and on to the dimensions.
 * Each screen is a list of placed and coloured lines that draw writes in order; it then waits for
 * a key and clears itself. The step functions fit the screens into the state machine, while the
 * screen functions need only a console and no case.
 */
#include "selection/startup_screens.hpp"

#include <string_view>

#include "selection/steps.hpp"
#include "sizing/case_calculations.hpp"

namespace selection {

using sizing::clear_covered_areas;

using console::Console;
using console::line_end;

namespace {

// text owns nothing: string literals last for the whole run, but any other string must stay alive
// until draw returns.
struct ScreenLine {
    int row;
    int col;
    int fg;
    std::string_view text;
};

// Each line sets its colour only when it differs from the line before.
void draw(Console& con, std::initializer_list<ScreenLine> lines) {
    // No line uses -1, so the first line sets its colour whatever was in force before. The notice
    // screen's twelve lines then need four colour changes: 12, 9, 14 and 15.
    int fg = -1;
    for (const ScreenLine& l : lines) {
        if (l.fg != fg) {
            con.set_colour(l.fg, 0);
            fg = l.fg;
        }
        con.move_cursor(l.row, l.col);
        con.write_text(l.text, line_end);
    }
}

}  // namespace

void notice_screen(Console& con) {
    draw(con, {
                  {2, 12, 12, "C O R V A N E   E N G I N E E R I N G   C O M P A N Y"},
                  {4, 25, 12, "     417 Birch Point"},
                  {5, 25, 12, "  Tarne, Norlandia 00000"},
                  {7, 28, 9, "V E N T I Q U A R D"},
                  {8, 19, 9, "Enclosure Climate Equipment Sizing Guide"},
                  {10, 18, 14, "Copyright (C) Corvane Engineering Company. All rights reserved."},
                  {13, 2, 15, "The VENTIQUARD Enclosure Climate Equipment Sizing Guide is offered to"},
                  {14, 7, 15, "our customers as an aid in the selection and use of our products."},
                  {16, 6, 15, "Corvane Engineering offers no guarantee or warranty as to the specific "},
                  {17, 6, 15, "applicability of this program as actual conditions may vary and methods "},
                  {18, 16, 15, "of use of our product are beyond our control."},
                  {23, 24, 15, "PRESS ANY KEY TO CONTINUE"},
              });
    con.wait_any_key();
    con.clear_screen();
}

// The text placed on row 12 is longer than a screen row, and the runs of blanks inside it are part
// of its layout, so rewording it shifts everything after the change.
void title_screen(Console& con) {
    draw(con, {
                  {2, 12, 12, "C O R V A N E    E N G I N E E R I N G    C O M P A N Y"},
                  {4, 25, 12, "     417 Birch Point"},
                  {5, 25, 12, "  Tarne, Norlandia 00000"},
                  {7, 28, 9, "V E N T I Q U A R D "},
                  {8, 19, 9, "Enclosure Climate Equipment Sizing Guide"},
                  {10, 30, 15, " Version 1.03"},
                  {12, 5, 15,
                   "This program will help select air conditioners, heat exchangers, fan packages,    and electric "
                   "heaters for use in electrical enclosures, in order to provide a                       "
                   "temperature controlled environment."},
                  {18, 23, 15, "For more information contact:"},
                  {19, 55, 14, "  CORVANE ENGINEERING  "},
                  {20, 55, 14, "    417 Birch Point      "},
                  {21, 55, 14, "    Tarne, NL 00000  "},
                  {22, 55, 14, "    (000) 555-0100"},
                  {23, 24, 15, "Press any key to continue"},
              });
    con.wait_any_key();
    con.clear_screen();
}

Step notice_step(Dialogue& d) {
    d.console.clear_screen();
    notice_screen(d.console);
    return Step::title;
}

// Clears first because title_screen clears only after its key. Zeroing the covered areas here lets
// the case start with no face covered.
Step title_step(Dialogue& d) {
    d.console.clear_screen();
    title_screen(d.console);
    clear_covered_areas(d.enclosure);
    return Step::dimensions;
}

}  // namespace selection
