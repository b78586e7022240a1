// The temperatures of the case and its heat load: typed heat gives the
// enclosure temperature, a measured temperature gives the heat.
#include <array>
#include <string_view>

#include "selection/steps.hpp"
#include "sizing/case_calculations.hpp"

namespace selection {

using sizing::apply_heat_path;
using sizing::apply_measured_path;
using sizing::EnclosureCase;
using sizing::temperature_path;

using console::Console;
using console::line_end;
using console::no_line_end;
using console::QuestionMark;

namespace {

constexpr auto closing_line = [] {
    std::array<char, 80> a{};
    a.fill('-');
    return a;
}();

// Question on the work rows; the entry follows where its line end leaves the
// cursor (row 16 for a one-row question, row 17 for one that wraps).
Single ask_figure(Console& con, std::string_view question) {
    clear_work_rows(con);
    con.move_cursor(15, 1);
    con.write_text(question, line_end);
    return con.prompted_entry_number("", QuestionMark::yes);
}

// One left-half line of rows 8 to 10: label, number, unit.
void case_line(Console& con, int row, std::string_view label, Single v, std::string_view unit) {
    con.move_cursor(row, 1);
    con.write_text(label, no_line_end);
    con.write_number(v);
    con.write_text(unit, line_end);
}

// The right-half block of rows 8 to 10.
void temperature_block(Console& con, std::string_view heading, std::string_view is, Single v, std::string_view unit) {
    con.move_cursor(8, 45);
    con.write_text(heading, line_end);
    con.move_cursor(9, 56);
    con.write_text(is, line_end);
    con.move_cursor(10, 54);
    con.write_number(v);
    con.write_text(unit, line_end);
}

void heat_path(Console& con, EnclosureCase& c) {
    c.heat_watts = ask_figure(con, "ENTER THE AMOUNT OF HEAT DISSIPATED (WATTS) BY THE INTERNAL EQUIPMENT.");
    case_line(con, 10, "HEAT DISSIPATED        =", c.heat_watts, "[WATTS]  ");
    clear_work_rows(con);
    apply_heat_path(c);
    temperature_block(con, "CALCULATED ENCLOSURE TEMP.", "IS", c.calc_temp_f, "[F]     ");
}

void measured_path(Console& con, EnclosureCase& c) {
    apply_measured_path(c);
    case_line(con, 10, "CALCULATED HEAT        =", c.heat_watts, "[WATTS]  ");
    temperature_block(con, "MEASURED ENCLOSURE TEMP.  ", "IS ", c.measured_f, "[F]  ");
    // The measured-temperature question has stayed on the work rows until now.
    clear_work_rows(con);
}

}  // namespace

Step temperature_entry(Dialogue& d) {
    Console& con = d.console;
    EnclosureCase& c = d.enclosure;

    c.ambient_f = ask_figure(con,
                             "ENTER MAXIMUM AMBIENT TEMPERATURE IN DEGREES F (OR MINIMUM AMBIENT TEMPERATURE   "
                             "IF SIZING A HEATER).");
    case_line(con, 8, "AMBIENT TEMPERATURE    =", c.ambient_f, "[F]    ");

    c.desired_f = ask_figure(con, "ENTER TEMPERATURE DESIRED INSIDE ENCLOSURE IN DEGREES F");
    case_line(con, 9, "DESIRED ENCLOSURE TEMP.=", c.desired_f, "[F]     ");

    c.measured_f = ask_figure(con,
                              "ENTER THE MEASURED ENCLOSURE TEMPERATURE IN DEGREES F WHEN THE AMBIENT           "
                              "TEMPERATURE IS AT MAXIMUM.      (IF NOT KNOWN TYPE ENTER)");

    const sizing::Next path =
        sizing::follows(sizing::Next::ask(sizing::Question::measured), {.path = temperature_path(c.measured_f)});
    if (path == sizing::Next::work(sizing::Stage::measured_path)) measured_path(con, c);
    else heat_path(con, c);

    con.move_cursor(11, 1);
    con.write_text(std::string_view(closing_line.data(), closing_line.size()), line_end);
    return step_after(sizing::Next::work(sizing::Stage::heat_path));
}

}  // namespace selection
