#include "numeric/literal.hpp"
#include "sizing/equipment_calculations.hpp"
#include "selection/steps.hpp"

namespace selection {

using sizing::AcSizing;
using sizing::EnclosureCase;
using sizing::select_ac_model;
using sizing::size_air_conditioner;


using namespace numeric::literals;
using console::line_end;
using console::no_line_end;

Step air_conditioner_stage(Dialogue& d) {
    console::Console& con = d.con;
    EnclosureCase& c = d.c;
    clear_work_rows(con);

    // The limit messages keep the colour in force at entry.
    if (c.desired_f < 65_s) {
        con.move_cursor(12, 20);
        con.write_text("AIR CONDITIONERS HAVE A 65 [F] LOW TEMP. LIMIT", line_end);
        return Step::menu_with_blanking;
    }
    if (c.ambient_f > 125_s) {
        con.move_cursor(12, 20);
        con.write_text("AIR CONDITIONERS HAVE A 125 [F] HIGH AMBIENT TEMP. LIMIT", line_end);
        return Step::menu_with_blanking;
    }

    AcSizing s = size_air_conditioner(c);
    c.heat_btuh = s.heat_btuh;

    con.set_colour(14, 0);
    con.move_cursor(12, 17);
    con.write_number(s.ac_btuh);
    con.write_text("BTU/HR OF AIR CONDITIONING IS REQUIRED", line_end);

    std::string_view ac_model = select_ac_model(s.ac_btuh);
    con.move_cursor(14, 15);
    con.write_text("USE CORVANE CATALOG NUMBER:  ", no_line_end);
    con.write_text(ac_model, line_end);

    con.set_colour(15, 0);
    con.move_cursor(16, 14);
    con.write_text("FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG.", line_end);
    return Step::menu_with_blanking;
}

}  // namespace selection
