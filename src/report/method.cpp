#include "report/method.hpp"

#include "batch/output_row.hpp"
#include "report/html_text.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

// A temperature limit as the report's readers read it.
std::string limit(numeric::Single f, bool si) {
    const std::string t = batch::figure_text(f);
    return si ? si_text("F", t) : t + " \u00B0F";
}

void para(std::string_view t, std::string& out) {
    out += "<p>";
    out += t;
    out += "</p>";
}

void hx_table(std::string& out) {
    out +=
        "<table class=\"products\"><thead><tr><th>Heat exchanger</th><th>Figure, one unit</th>"
        "<th>Figure, two units</th><th>Added, one unit</th><th>Added, two units</th></tr></thead><tbody>";
    for (const sizing::HxModel& h : sizing::catalogue.heat_exchangers) {
        out += "<tr><td>";
        append_html(h.model, out);
        out += "</td>";
        for (numeric::Single v : {h.q[0], h.q[1], h.offset[0], h.offset[1]}) {
            out += "<td class=\"num\">";
            out += batch::figure_text(v);
            out += "</td>";
        }
        out += "</tr>";
    }
    out += "</tbody></table>";
}

void fan_table(std::string& out) {
    out += "<table class=\"products\"><thead><tr><th>Fan package</th><th>Divisor</th></tr></thead><tbody>";
    for (const sizing::FanPackage& f : sizing::catalogue.fan_packages) {
        out += "<tr><td>";
        append_html(f.model, out);
        out += "</td><td class=\"num\">";
        out += batch::figure_text(f.divisor);
        out += "</td></tr>";
    }
    out += "</tbody></table>";
}

}  // namespace

void append_method(bool si, std::string& out) {
    out += "<section class=\"method\"><h2>Method and assumptions</h2>";
    if (si)
        para(
            "Every figure is worked out in inches, square feet, degrees Fahrenheit and watts, with the "
            "catalogue's own constants, and then converted for this report: lengths to millimetres, areas to "
            "square metres, temperatures to degrees Celsius, cooling capacity to watts.",
            out);
    out += "<h3>The surfaces that shed heat</h3>";
    para(
        "The enclosure sheds heat through its six outside faces. Their total area is worked out from the "
        "height, width and depth. A face that is covered (standing against a wall or the floor, or joined to "
        "another enclosure) sheds nothing, so its whole area is taken off; what is left is the area that sheds "
        "heat, in whole square feet and never less than one.",
        out);
    out += "<h3>The enclosure temperature and the heat</h3>";
    para(
        "With the heat given off inside known, the enclosure temperature is the ambient temperature plus the "
        "heat in BTU/h (watts \u00D7 3.414) divided by 0.85 \u00D7 the area that sheds heat, in whole degrees "
        "Fahrenheit.",
        out);
    para(
        "With a measured enclosure temperature instead, the heat is found from it: the rise over the ambient "
        "\u00D7 the area that sheds heat, divided by 3.414, in whole watts (none when the measurement is not "
        "above the ambient). Cooling is needed when the enclosure temperature, or the measured one, is above "
        "the desired temperature.",
        out);
    out += "<h3>The products' figures</h3>";
    para(
        "With a heat exchanger the enclosure temperature is the ambient plus 1.8 \u00D7 the heat in watts "
        "divided by (0.47 \u00D7 the area that sheds heat + the model's figure), plus the amount the model "
        "adds; one or two units of a model are weighed, and the smallest model that is enough is chosen, with "
        "the fewer units.",
        out);
    hx_table(out);
    para(
        "With a fan package it is the ambient plus 3.95 \u00D7 the heat in watts divided by the package's "
        "divisor; the smallest package that is enough is chosen. The air flow needed is 4 \u00D7 the heat in "
        "watts divided by the desired temperature's margin over the ambient, in CFM.",
        out);
    fan_table(out);
    para(
        "A product is enough when the enclosure temperature it gives, in whole degrees Fahrenheit, is at most "
        "the desired temperature.",
        out);
    out += "<h3>Air conditioners</h3>";
    para(
        "When no heat exchanger or fan package is enough, an air conditioner is sized. Its capacity is the "
        "heat inside in BTU/h plus the heat that comes in through the area that sheds heat (one BTU/h per "
        "square foot and degree Fahrenheit that the ambient stands above the desired temperature), times 1.2 "
        "when the ambient is more than 25 degrees Fahrenheit above the desired temperature, 1.1 when more "
        "than 15, and 1 otherwise. The model is the catalogue's for that capacity; above the largest, several "
        "air conditioners are needed, and the catalogue says which.",
        out);
    para("Air conditioners work down to a desired temperature of " + limit(sizing::catalogue.ac_lowest_desired, si) +
             " and up to an ambient of " + limit(sizing::catalogue.ac_highest_ambient, si) +
             ": outside that range no equipment here can hold the enclosure.",
         out);
    out += "<h3>NEMA 12 integrity</h3>";
    para(
        "An enclosure that must keep its NEMA 12 integrity (closed against dust, dirt and dripping liquids) "
        "cannot take outside air in: only heat exchangers, which keep the inside air apart from the outside "
        "air, or an air conditioner are weighed for it. Without that need, fan packages, which blow filtered "
        "outside air through, are weighed first.",
        out);
    out += "<h3>Heaters</h3>";
    para(
        "A heater's power is the desired temperature's margin over the minimum ambient divided by 3.41 "
        "(\u00D7 5 for an insulated enclosure), \u00D7 the total surface area \u00D7 1.25, in whole watts; "
        "none is needed when that is not above zero.",
        out);
    out += "<h3>Not included</h3>";
    para(
        "No solar load and no safety margin are included: an enclosure in the sun, or one whose heat may grow, "
        "needs its own allowance on top of these figures.",
        out);
    out += "</section>\n";
}

}  // namespace report
