/*
 * Shows the air flow the case needs and the fan packages that have a figure for it. One evaluation
 * supplies both the verdict, which settles the next step, and the figures per package. A verdict
 * that does not lead to the air flow leaves early, with row 12 blanked and no list drawn.
 */
#include <string>

#include "selection/steps.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace selection {

using sizing::evaluate_fan_packages;
using sizing::fan_air_flow;
using sizing::fan_packages;
using sizing::FanEvaluation;

using console::line_end;
using console::no_line_end;

Step fan_package_stage(Dialogue& d) {
    console::Console& con = d.console;

    // The temperatures come before row 12 is blanked, the air flow after its label.
    const FanEvaluation fans = evaluate_fan_packages(d.enclosure);
    con.move_cursor(12, 20);
    // 57 blanks from column 20 reach column 76.
    con.write_text(std::string(57, ' '), line_end);
    const sizing::Next next =
        sizing::follows(sizing::Next::work(sizing::Stage::fan_packages), {.verdict = fans.verdict});
    if (next != sizing::Next::work(sizing::Stage::air_flow)) return step_for(next);

    con.set_colour(14, 0);
    con.move_cursor(12, 26);
    con.write_text("Required Air Flow =", no_line_end);
    con.write_number(fan_air_flow(d.enclosure));
    con.write_text("CFM", line_end);

    // fans.listed is read by the same index as fan_packages, so both must keep one order; a
    // package without a figure leaves its row untouched.
    for (std::size_t k = 0; k < fan_packages.size(); ++k) {
        if (!fans.listed[k]) continue;
        con.move_cursor(fan_packages[k].row, 1);
        con.write_text(fan_packages[k].before, no_line_end);
        con.write_number(*fans.listed[k]);
        con.write_text(fan_packages[k].after, line_end);
    }

    con.set_colour(15, 0);
    return step_after(sizing::Next::work(sizing::Stage::air_flow));
}

}  // namespace selection
