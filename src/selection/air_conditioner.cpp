/*
 * Runs the dialogue's air conditioner step: it sizes the unit for the enclosure and prints either
 * a limit line or the capacity, catalogue number and supply note. Both paths report the same
 * finished stage to step_after, which picks the next step.
 */
#include "selection/steps.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace selection {

using sizing::ac_limit_text;
using sizing::AcOutcome;
using sizing::AcResult;
using sizing::size_air_conditioner_case;

using console::line_end;
using console::no_line_end;

Step air_conditioner_stage(Dialogue& d) {
    console::Console& con = d.console;
    // Blanks rows 13 to 23 only; row 12 is written over by the result below.
    clear_work_rows(con);

    const AcOutcome ac = size_air_conditioner_case(d.enclosure);
    switch (ac.result) {
        case AcResult::low_temp_limit:
        case AcResult::high_ambient_limit:
            // The limit lines keep the colour in force at entry.
            con.move_cursor(12, 20);
            // Returns before ac.sizing and ac.model are read, which only the sized result uses.
            con.write_text(ac_limit_text(ac.result), line_end);
            return step_after(sizing::Next::work(sizing::Stage::air_conditioner));
        case AcResult::sized: break;
    }

    con.set_colour(14, 0);
    con.move_cursor(12, 17);
    con.write_number(ac.sizing.ac_btuh);
    con.write_text("BTU/HR OF AIR CONDITIONING IS REQUIRED", line_end);

    con.move_cursor(14, 15);
    con.write_text("USE CORVANE CATALOG NUMBER:  ", no_line_end);
    con.write_text(ac.model, line_end);

    con.set_colour(15, 0);
    con.move_cursor(16, 14);
    con.write_text(sizing::catalogue.ac_supply_note, line_end);
    return step_after(sizing::Next::work(sizing::Stage::air_conditioner));
}

}  // namespace selection
