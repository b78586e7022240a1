/*
 * Asks whether the enclosure is insulated, sizes the heater for that answer and shows either the
 * watts required or the text that no heater is needed. Both results lead to the same next step.
 */
#include <optional>
#include <string>

#include "selection/steps.hpp"
#include "sizing/answers.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace selection {

using sizing::HeaterOutcome;
using sizing::HeaterResult;
using sizing::Insulation;
using sizing::insulation_answers;
using sizing::match_letter;
using sizing::size_heater;

using console::line_end;
using console::no_line_end;
using console::QuestionMark;

Step heater_stage(Dialogue& d) {
    console::Console& con = d.console;

    clear_work_rows(con);
    // The work rows begin at row 13, so row 12, where the result goes, has to be blanked
    // separately.
    con.move_cursor(12, 1);
    con.write_text(std::string(78, ' '), line_end);

    std::optional<Insulation> insulation;
    // Ends only once insulation holds a value, which the dereference below relies on; a word or
    // Enter alone asks again.
    while (!insulation) {
        con.move_cursor(15, 1);
        con.write_text("ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED", line_end);
        std::string insul_answer = con.prompted_entry_text("", QuestionMark::yes);
        insulation = match_letter(insul_answer, insulation_answers);
    }

    const HeaterOutcome heater = size_heater(d.enclosure, *insulation);
    clear_work_rows(con);
    con.set_colour(14, 0);
    // There is no default: a further HeaterResult without its own case would leave row 12 blank.
    switch (heater.result) {
        case HeaterResult::required:
            con.move_cursor(12, 24);
            con.write_text("REQUIRED HEAT =", no_line_end);
            con.write_number(heater.watts);
            con.write_text("[WATTS]", line_end);
            break;
        case HeaterResult::not_required:
            con.move_cursor(12, 28);
            con.write_text(sizing::catalogue.no_heater_text, line_end);
            break;
    }
    return step_after(sizing::Next::work(sizing::Stage::heater));
}

}  // namespace selection
