// The cooling decision and the NEMA 12 question that picks the stage.
#include <string>

#include "selection/steps.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"

namespace selection {

using sizing::cooling_needed;
using sizing::match_letter;
using sizing::nema_answers;

using console::Console;
using console::line_end;
using console::QuestionMark;

// Asks nothing itself: it hands the cooling fact to step_after, and the sizing core's order
// decides where the case goes.
Step cooling_check(Dialogue& d) {
    return step_after(sizing::Next::work(sizing::Stage::cooling), {.cooling = cooling_needed(d.enclosure)});
}

Step nema_question(Dialogue& d) {
    Console& con = d.console;
    con.move_cursor(16, 1);
    con.write_text("ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]", line_end);
    const std::string a = con.prompted_entry_text("", QuestionMark::yes);
    // Cleared before the answer is checked, so the question is gone from row 16 whether or not the
    // letter is accepted.
    clear_work_rows(con);
    const auto equipment = match_letter(a, nema_answers);
    // Returning this same step makes run_dialogue's loop ask again, without recursion.
    if (!equipment) return Step::nema_question;
    return step_after(sizing::Next::ask(sizing::Question::nema), {.equipment = *equipment});
}

}  // namespace selection
