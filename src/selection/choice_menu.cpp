// The choice menu at the end of every case, by its three ways in.
#include <string>

#include "selection/dialogue.hpp"
#include "selection/steps.hpp"
#include "sizing/answers.hpp"

namespace selection {

using sizing::LetterTable;
using sizing::match_letter;

using console::Console;
using console::line_end;
using console::QuestionMark;

namespace {
constexpr LetterTable<Step, 4> menu_answers{{
    {'H', Step::heater},
    {'S', Step::title},
    {'R', Step::surfaces},
    {'Q', Step::end},
}};
}  // namespace

std::string_view heater_choice_letter() { return sizing::letter_for(menu_answers, Step::heater); }

Step choice_menu(Dialogue& d, Step way_in) {
    Console& con = d.console;
    if (way_in == Step::menu_with_blanking) clear_lower_rows(con);
    con.set_colour(15, 0);
    if (way_in == Step::menu_after_refusal) clear_work_rows(con);

    con.move_cursor(20, 1);
    con.write_text("CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE", line_end);
    con.move_cursor(21, 1);
    con.write_text("             S - START OVER     Q - RETURN TO DOS (QUIT)", line_end);
    con.move_cursor(22, 1);
    con.write_text("                   PRESS PRINT SCREEN FOR HARD COPY  ", line_end);
    const std::string a = con.prompted_entry_text("", QuestionMark::yes);
    // Row 12 holds the last stage's result; an empty answer leaves it.
    if (!a.empty()) {
        con.move_cursor(12, 1);
        con.write_spaces(79);
    }
    return match_letter(a, menu_answers).value_or(Step::menu_after_refusal);
}

}  // namespace selection
