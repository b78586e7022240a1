#include <string>

#include "sizing/catalogue.hpp"
#include "sizing/equipment_calculations.hpp"
#include "selection/steps.hpp"

namespace selection {

using sizing::fan_packages;
using sizing::EnclosureCase;
using sizing::FanTemps;
using sizing::fan_air_flow;
using sizing::fan_temperatures;


using console::line_end;
using console::no_line_end;

Step fan_package_stage(Dialogue& d) {
    console::Console& con = d.con;
    const EnclosureCase& c = d.c;

    FanTemps fan_temp = fan_temperatures(c);
    con.move_cursor(12, 20);
    con.write_text(std::string(57, ' '), line_end);

    if (fan_temp[2] > c.desired_f) return Step::air_conditioner;
    if (!(c.desired_f > c.ambient_f)) return Step::air_conditioner;

    con.set_colour(14, 0);
    con.move_cursor(12, 26);
    con.write_text("Required Air Flow =", no_line_end);
    con.write_number(fan_air_flow(c));
    con.write_text("CFM", line_end);

    // From the first package that is enough, every line after it too.
    std::size_t first = 0;
    while (first + 1 < fan_packages.size() && !(fan_temp[first] <= c.desired_f)) ++first;
    for (std::size_t k = first; k < fan_packages.size(); ++k) {
        con.move_cursor(fan_packages[k].row, 1);
        con.write_text(fan_packages[k].before, no_line_end);
        con.write_number(fan_temp[k]);
        con.write_text(fan_packages[k].after, line_end);
    }

    con.set_colour(15, 0);
    return Step::menu_with_blanking;
}

}  // namespace selection
