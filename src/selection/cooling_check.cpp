// The cooling decision and the NEMA 12 question that picks the stage.
#include <string>

#include "selection/answers.hpp"
#include "sizing/case_calculations.hpp"
#include "selection/steps.hpp"

namespace selection {

using sizing::cooling_needed;


using console::Console;
using console::line_end;
using console::QuestionMark;

namespace {
constexpr AnswerRule<Step> nema_answers[] = {
    {"Y", Step::heat_exchanger},
    {"y", Step::heat_exchanger},
    {"N", Step::fan_package},
    {"n", Step::fan_package},
};
}  // namespace

Step cooling_check(Dialogue& d) { return cooling_needed(d.c) ? Step::nema_question : Step::menu_with_blanking; }

Step nema_question(Dialogue& d) {
    Console& con = d.con;
    con.move_cursor(16, 1);
    con.write_text("ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]", line_end);
    const std::string a = con.prompted_entry_text("", QuestionMark::yes);
    clear_work_rows(con);
    return match_answer(a, nema_answers).value_or(Step::nema_question);
}

}  // namespace selection
