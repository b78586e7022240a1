/*
 * Lists the enclosure temperature reached with each heat exchanger that has a line in the
 * evaluation, then asks whether to go on to an air conditioner or the menu. The list is drawn only
 * when the verdict leads to that closing question; otherwise the stage leaves at once. The answer
 * goes back through step_after, so the order of steps stays with the sizing core.
 */
#include <string>

#include "selection/steps.hpp"
#include "sizing/answers.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace selection {

using sizing::after_heat_exchangers_answers;
using sizing::evaluate_heat_exchangers;
using sizing::hx_models;
using sizing::HxEvaluation;
using sizing::HxLine;
using sizing::HxUnits;
using sizing::match_letter;
using sizing::units_figure;

using console::line_end;
using console::no_line_end;
using console::QuestionMark;

namespace {
// The first choice is 33 characters long and the 47 blanks fill it up to 80, a full screen row, so
// the second choice starts at the left edge of the row below.
const std::string am_prompt = "ENTER 'A' TO SIZE AIR CONDITIONER" + std::string(47, ' ') + "ENTER 'M' FOR MENU";
}  // namespace

Step heat_exchanger_stage(Dialogue& d) {
    console::Console& con = d.console;

    con.move_cursor(12, 20);
    con.write_text(std::string(54, ' '), line_end);
    // Set ahead of the early return, so the step that follows starts in this colour unless it sets
    // its own.
    con.set_colour(14, 0);

    const HxEvaluation hx = evaluate_heat_exchangers(d.enclosure);
    const sizing::Next next =
        sizing::follows(sizing::Next::work(sizing::Stage::heat_exchangers), {.verdict = hx.verdict});
    if (next != sizing::Next::ask(sizing::Question::after_heat_exchangers)) return step_for(next);

    for (std::size_t m = 0; m < hx_models.size(); ++m) {
        if (!hx.lines[m]) continue;
        const HxLine& line = *hx.lines[m];
        std::string_view hx_plural = line.units == HxUnits::two ? "S" : "";
        con.move_cursor(hx_models[m].row, 1);
        con.write_text("ENCLOSURE TEMP. WITH", no_line_end);
        con.write_number(units_figure(line.units));
        con.write_text(hx_models[m].designation, no_line_end);
        con.write_text(hx_plural, no_line_end);
        con.write_text(" =", no_line_end);
        con.write_number(line.temp);
        con.write_text("[F]", line_end);
    }

    con.move_cursor(19, 1);
    con.write_text(sizing::catalogue.hx_supply_note, line_end);
    for (;;) {
        con.move_cursor(21, 1);
        con.write_text(am_prompt, line_end);
        std::string am_answer = con.prompted_entry_text("", QuestionMark::yes);
        if (auto a = match_letter(am_answer, after_heat_exchangers_answers))
            return step_after(sizing::Next::ask(sizing::Question::after_heat_exchangers), {.after = *a});
    }
}

}  // namespace selection
