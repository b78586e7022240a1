#include <optional>
#include <string>

#include "numeric/literal.hpp"
#include "selection/answers.hpp"
#include "sizing/equipment_calculations.hpp"
#include "selection/steps.hpp"

namespace selection {

using sizing::EnclosureCase;
using sizing::heater_watts;


using namespace numeric::literals;
using console::line_end;
using console::no_line_end;
using console::QuestionMark;

namespace {
// The insulation answers and the factor each gives.
constexpr AnswerRule<Single> insulation_answers[] = {
    {"I", 5_s},
    {"i", 5_s},
    {"U", 1_s},
    {"u", 1_s},
};
}  // namespace

Step heater_stage(Dialogue& d) {
    console::Console& con = d.con;
    const EnclosureCase& c = d.c;

    clear_work_rows(con);
    con.move_cursor(12, 1);
    con.write_text(std::string(78, ' '), line_end);

    std::optional<Single> insul_factor;
    while (!insul_factor) {
        con.move_cursor(15, 1);
        con.write_text("ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED", line_end);
        std::string insul_answer = con.prompted_entry_text("", QuestionMark::yes);
        insul_factor = match_answer(insul_answer, insulation_answers);
    }

    Single watts = heater_watts(c, *insul_factor);
    clear_work_rows(con);
    con.set_colour(14, 0);
    if (watts > 0_s) {
        con.move_cursor(12, 24);
        con.write_text("REQUIRED HEAT =", no_line_end);
        con.write_number(watts);
        con.write_text("[WATTS]", line_end);
    } else {
        con.move_cursor(12, 28);
        con.write_text("HEATER IS NOT REQUIRED", line_end);
    }
    return Step::menu_without_blanking;
}

}  // namespace selection
