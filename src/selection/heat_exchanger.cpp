#include <string>

#include "numeric/literal.hpp"
#include "selection/answers.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_calculations.hpp"
#include "selection/steps.hpp"

namespace selection {

using sizing::hx_models;
using sizing::EnclosureCase;
using sizing::HxTemps;
using sizing::hx_temperatures;


using namespace numeric::literals;
using console::line_end;
using console::no_line_end;
using console::QuestionMark;

namespace {
constexpr AnswerRule<Step> am_answers[] = {
    {"A", Step::air_conditioner},
    {"a", Step::air_conditioner},
    {"M", Step::menu_with_blanking},
    {"m", Step::menu_with_blanking},
};

const std::string am_prompt = "ENTER 'A' TO SIZE AIR CONDITIONER" + std::string(47, ' ') + "ENTER 'M' FOR MENU";
}

Step heat_exchanger_stage(Dialogue& d) {
    console::Console& con = d.con;
    const EnclosureCase& c = d.c;

    con.move_cursor(12, 20);
    con.write_text(std::string(54, ' '), line_end);
    con.set_colour(14, 0);

    HxTemps hx_temp = hx_temperatures(c);
    if (hx_temp[3][1] > c.desired_f) return Step::air_conditioner;

    for (std::size_t m = 0; m < hx_models.size(); ++m) {
        // Each model gets its own smallest count.
        Single hx_units = 1_s;
        std::size_t n = 0;
        if (!(hx_temp[m][0] <= c.desired_f)) {
            hx_units = 2_s;
            n = 1;
            if (!(hx_temp[m][1] <= c.desired_f)) continue;
        }
        std::string_view hx_plural = n == 1 ? "S" : "";
        con.move_cursor(hx_models[m].row, 1);
        con.write_text("ENCLOSURE TEMP. WITH", no_line_end);
        con.write_number(hx_units);
        con.write_text(hx_models[m].designation, no_line_end);
        con.write_text(hx_plural, no_line_end);
        con.write_text(" =", no_line_end);
        con.write_number(hx_temp[m][n]);
        con.write_text("[F]", line_end);
    }

    con.move_cursor(19, 1);
    con.write_text("FOR OTHER THAN 115 VAC, REFER TO CATALOG.", line_end);
    for (;;) {
        con.move_cursor(21, 1);
        con.write_text(am_prompt, line_end);
        std::string am_answer = con.prompted_entry_text("", QuestionMark::yes);
        if (auto next = match_answer(am_answer, am_answers)) return *next;
    }
}

}  // namespace selection
