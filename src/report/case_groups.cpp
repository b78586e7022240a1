/*
 * Builds the HTML for the two shared tables, one for cases that need no cooling and one for cases
 * that could not be sized. A head function opens the section and table, the row functions append
 * one case at a time, and group_table_tail from the header closes what the head opened. Both kinds
 * of row start with row_open and end with a cell of the case's own columns. No state is kept
 * between calls.
 */
#include "report/case_groups.hpp"

#include "batch/output_columns.hpp"
#include "report/case_name.hpp"
#include "report/html_text.hpp"
#include "report/problem_words.hpp"
#include "report/si_units.hpp"

namespace report {

namespace {

using batch::Out;

std::string shown(const batch::SizedCase& c, Out col, bool si) {
    return figure_in_units(batch::output_columns[static_cast<std::size_t>(col)].unit, c.row[col], si);
}

// The text is escaped here but the class is not, so cls must be a plain literal.
void td(std::string_view t, std::string& out, std::string_view cls = {}) {
    out += cls.empty() ? "<td>" : "<td class=\"" + std::string(cls) + "\">";
    append_html(t, out);
    out += "</td>";
}

// Leaves the row open after the line and name cells. The id matches the target that
// append_case_link writes, so links elsewhere land on this row.
void row_open(const batch::SizedCase& c, std::string& out) {
    out += "<tr id=\"";
    out += case_id(c.record.line);
    out += "\"><td class=\"num\">";
    out += std::to_string(c.record.line);
    out += "</td><td>";
    append_short_case_name(c.answers.name, out);
    out += "</td>";
}

}  // namespace

std::string quiet_table_head(bool) {
    return "<section class=\"group\" id=\"no-cooling\"><h2>Cases that need no cooling</h2>"
           "<table class=\"group\"><thead><tr><th>Line</th><th>Case</th><th>Size (height \u00D7 width \u00D7 "
           "depth)</th><th>Ambient</th><th>Desired</th><th>Heat inside</th><th>Enclosure temperature</th>"
           "<th>Heater</th><th>Other columns</th></tr></thead><tbody>\n";
}

std::string stopped_table_head() {
    return "<section class=\"group\" id=\"not-sized\"><h2>Cases that could not be sized</h2>"
           "<table class=\"group\"><thead><tr><th>Line</th><th>Case</th><th>Why</th><th>Other columns</th>"
           "</tr></thead><tbody>\n";
}

void append_carried(const batch::SizedCase& c, std::string& out) {
    // Stops at the shorter of the two lists, so a row with fewer values than there are names is
    // not read past its end.
    for (std::size_t k = 0; k < c.map.carried_names.size() && k < c.row.carried.size(); ++k) {
        if (c.row.carried[k].empty()) continue;
        out += "<span class=\"carried\"><b>";
        append_html(c.map.carried_names[k], out);
        out += ":</b> ";
        append_short_text(c.row.carried[k], out);
        out += "</span> ";
    }
}

void append_quiet_row(const batch::SizedCase& c, bool si, std::string& out) {
    row_open(c, out);
    const std::string size =
        shown(c, Out::height, si) + " \u00D7 " + shown(c, Out::width, si) + " \u00D7 " + shown(c, Out::depth, si);
    td(size, out);
    td(shown(c, Out::ambient, si), out, "num");
    td(shown(c, Out::desired, si), out, "num");
    const bool measured = !c.row[Out::measured].empty();
    td(shown(c, Out::heat_watts, si) + (measured ? " (from the measurement)" : ""), out, "num");
    // With a measurement, this cell shows the measured temperature in place of the enclosure
    // temperature, and the heat cell before it says where its figure came from.
    td(measured ? shown(c, Out::measured, si) + " measured" : shown(c, Out::enclosure_temp, si), out, "num");
    // An empty note means no heater was asked for. A case whose heater is required has a page of
    // its own, so a note here reads "not needed".
    td(c.row[Out::heater_note].empty() ? std::string("not asked") : std::string("not needed"), out);
    out += "<td>";
    append_carried(c, out);
    out += "</td></tr>\n";
}

void append_stopped_row(const batch::SizedCase& c, std::string& out) {
    row_open(c, out);
    td(problem_sentence(c.outcome), out);
    out += "<td>";
    append_carried(c, out);
    out += "</td></tr>\n";
}

}  // namespace report
