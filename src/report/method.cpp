/*
 * Appends one HTML section that explains the calculations in prose, with a table each for heat
 * exchangers and fan packages. The tables and the two air conditioner limits are read from
 * sizing::catalogue, so they follow a change there. The formulas' constants are written into the
 * sentences, so a change to a calculation has to be repeated here by hand. The text is added to
 * out in reading order, and what out already holds is kept.
 */
#include "report/method.hpp"

#include "batch/output_row.hpp"
#include "report/html_text.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

// A catalogue figure as a reader writes it: "0.9" where the screens show ".9".
// (The catalogue's figures are positive.)
std::string figure(numeric::Single v) {
    // Only a leading point gains a zero: ".9" becomes "0.9", while "12.5" stays as it is. The test
    // looks at the first character alone, so a minus sign before the point would go unnoticed;
    // positive figures keep that from arising.
    const std::string t = batch::figure_text(v);
    return t[0] == '.' ? "0" + t : t;
}

// A temperature limit as the report's readers read it.
std::string limit(numeric::Single f, bool si) {
    const std::string t = figure(f);
    return si ? si_text("F", t) : t + " \u00B0F";
}

// t goes out without escaping, so it must already be fit for HTML. The callers pass fixed
// sentences and the text of limit().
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
        // The order matches the header row: the figure for one unit and for two, then the addition
        // for one and for two. Index 0 is one unit, index 1 is two.
        for (numeric::Single v : {h.q[0], h.q[1], h.offset[0], h.offset[1]}) {
            out += "<td class=\"num\">";
            out += figure(v);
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
        out += figure(f.divisor);
        out += "</td></tr>";
    }
    out += "</tbody></table>";
}

}  // namespace

void append_method(bool si, std::string& out) {
    out += "<section class=\"method\"><h2>Method and assumptions</h2>";
    // The conversion is explained only when the report shows SI, since the formulas below stay in
    // the catalogue's units either way.
    if (si)
        para(
            "Every figure is worked out in inches, square feet, degrees Fahrenheit and watts with the "
            "catalogue's constants, then converted for this report.",
            out);
    out += "<h3>Surfaces</h3>";
    para(
        "The enclosure sheds heat through its six faces. A covered face (against a wall, the floor or another "
        "enclosure) sheds none, and its area is taken off the total; what is left sheds heat, in whole square "
        "feet, at least one.",
        out);
    out += "<h3>Enclosure temperature and heat</h3>";
    // By these words, 1000 W inside with 40 square feet shedding heat is 3414 BTU/h over 0.85 × 40
    // = 34, a rise of about 100 °F over the ambient.
    para(
        "From the heat inside: the ambient plus the heat in BTU/h (watts \u00D7 3.414) divided by 0.85 \u00D7 "
        "the area that sheds heat, in whole degrees Fahrenheit. From a measured enclosure temperature instead: "
        "the heat is its rise over the ambient \u00D7 that area, divided by 3.414, in whole watts. Cooling is "
        "needed when the enclosure is above the desired temperature.",
        out);
    out += "<h3>The products' figures</h3>";
    para(
        "With a heat exchanger the enclosure is at the ambient plus 1.8 \u00D7 the heat in watts divided by "
        "(0.47 \u00D7 the area + the model's figure), plus the model's addition; the smallest model that is "
        "enough is chosen, with one unit or two.",
        out);
    hx_table(out);
    // For the air flow, 500 W with a margin of 20 °F gives 4 × 500 / 20 = 100 CFM.
    para(
        "With a fan package it is at the ambient plus 3.95 \u00D7 the heat in watts divided by the package's "
        "divisor; the smallest enough is chosen. Fans cannot cool below the ambient. The air flow is 4 \u00D7 "
        "the heat in watts divided by the desired temperature's margin over the ambient, in CFM.",
        out);
    fan_table(out);
    para(
        "A product is enough when it holds the enclosure, in whole degrees Fahrenheit, at or below the desired "
        "temperature.",
        out);
    out += "<h3>Air conditioners</h3>";
    // The two limits come from the catalogue through limit(), which adds the unit itself, so the
    // sentence around them names none.
    para(
        "Otherwise an air conditioner is sized for the heat inside in BTU/h plus one BTU/h per square foot and "
        "degree Fahrenheit that the ambient is above the desired temperature, times 1.2 above 25 degrees, 1.1 "
        "above 15. Above the largest model several are needed. They work down to a desired temperature of " +
            limit(sizing::catalogue.ac_lowest_desired, si) + " and up to an ambient of " +
            limit(sizing::catalogue.ac_highest_ambient, si) + "; outside that, no equipment here can hold it.",
        out);
    out += "<h3>NEMA 12 integrity</h3>";
    para(
        "An enclosure that must stay closed to dust and dripping liquids takes no outside air: only heat "
        "exchangers, which keep the air inside apart, or an air conditioner are weighed. Otherwise fan packages "
        "are.",
        out);
    out += "<h3>Heaters</h3>";
    // With a margin of 50 °F and 40 square feet this gives 50 / 3.41 × 40 × 1.25, about 733 W;
    // insulated, a fifth of that.
    para(
        "The desired temperature's margin over the minimum ambient, divided by 3.41 (by 5 \u00D7 3.41 when "
        "insulated), \u00D7 the total surface area \u00D7 1.25, in whole watts.",
        out);
    out += "<h3>Not included</h3>";
    para("No solar load and no safety margin are included.", out);
    out += "</section>\n";
}

}  // namespace report
