#include "report/case_section.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "report/chart.hpp"
#include "report/choice.hpp"
#include "report/html_text.hpp"
#include "report/si_units.hpp"

namespace report {

namespace {

using batch::Out;

// The figure rows of a section, in the output's column order, with the words
// a reader knows them by; the equipment's rows are named from the catalogue.
// Columns without words here are shown elsewhere (name, notes, error) or not
// at all (line).
struct FigureWords {
    Out column;
    std::string_view words;
};
constexpr std::array<FigureWords, 15> figure_words_table{{
    {Out::height, "Height (A)"},
    {Out::width, "Width (B)"},
    {Out::depth, "Depth (C)"},
    {Out::total_area, "Total surface area"},
    {Out::open_area, "Surface area available to dissipate heat"},
    {Out::ambient, "Ambient temperature"},
    {Out::desired, "Desired enclosure temperature"},
    {Out::measured, "Measured enclosure temperature"},
    {Out::heat_watts, "Heat dissipated"},
    {Out::enclosure_temp, "Calculated enclosure temperature"},
    {Out::cooling, "Requires cooling"},
    {Out::air_flow, "Required air flow"},
    {Out::ac_btuh, "Air conditioning required"},
    {Out::ac_model, "Air conditioner, catalog number"},
    {Out::heater_watts, "Required heat"},
}};

std::string_view figure_words(Out c) {
    for (const FigureWords& w : figure_words_table)
        if (w.column == c) return w.words;
    return {};
}

std::string figure_label(Out c, const sizing::CaseOutcome& o) {
    for (std::size_t k = 0; k < sizing::catalogue.fan_packages.size(); ++k)
        if (c == batch::fan_temp_column(k))
            return "Enclosure temp. with the " + std::string(sizing::catalogue.fan_packages[k].model);
    if (c == Out::heat_watts && o.path == sizing::TemperaturePath::measured) return "Calculated heat";
    if (c == Out::ac_btuh && o.ac.optional) return "Air conditioner in their place (optional)";
    return std::string(figure_words(c));
}

// The heat-exchanger model whose temperature column c is, if any.
std::optional<std::size_t> hx_model_of(Out c) {
    for (std::size_t m = 0; m < sizing::catalogue.heat_exchangers.size(); ++m)
        if (c == batch::hx_temp_column(m)) return m;
    return std::nullopt;
}

bool is_hx_units(Out c) {
    for (std::size_t m = 0; m < sizing::catalogue.heat_exchangers.size(); ++m)
        if (c == batch::hx_units_column(m)) return true;
    return false;
}

bool shown_as_figure(Out c) {
    return !figure_words(c).empty() || is_hx_units(c) || hx_model_of(c) ||
           (c >= batch::fan_temp_column(0) && c <= batch::fan_temp_column(sizing::catalogue.fan_packages.size() - 1));
}

void cell(std::string& out, std::string_view tag, std::string_view t, std::string_view attrs = {}) {
    out += '<';
    out += tag;
    out += attrs;
    out += '>';
    append_html(t, out);
    out += "</";
    out += tag;
    out += '>';
}

// A long text (a field can hold kilobytes) in a block that print cuts to a
// few lines, so that its case still fits its page.
void append_clipped(std::string_view t, std::string& out) {
    constexpr std::size_t long_text = 60;
    if (t.size() <= long_text) return append_html(t, out);
    out += "<span class=\"clip\">";
    append_html(t, out);
    out += "</span>";
}

void inputs_table(const batch::SizedCase& c, std::string& out) {
    out += "<table class=\"inputs\"><caption>As given</caption><tbody>";
    for (std::size_t i = 0; i < batch::input_column_count; ++i) {
        const auto at = c.map.index[i];
        if (!at) continue;
        out += "<tr>";
        const auto column = static_cast<batch::In>(i);
        cell(out, "th", c.map.name_of(column));
        const std::string_view v = *at < c.record.count ? c.record.field(*at) : std::string_view{};
        out += "<td>";
        append_clipped(v, out);
        out += "</td>";
        // A field given under its SI name is in SI.
        cell(out, "td", c.map.si[i] ? batch::si_input_unit(batch::input_columns[i].si) : batch::input_columns[i].unit);
        out += "</tr>";
    }
    out += "</tbody></table>";
}

void figures_table(const batch::SizedCase& c, bool si_beside, std::string& out) {
    out += "<table class=\"figures\"><caption>Figures, as the screens show them</caption><tbody>";
    for (std::size_t i = 0; i < batch::output_column_count; ++i) {
        const auto col = static_cast<Out>(i);
        const std::string& v = c.row.text[i];
        // A model's count stands in the row of its temperature.
        if (v.empty() || !shown_as_figure(col) || is_hx_units(col)) continue;
        const std::string_view unit = batch::output_columns[i].unit;
        out += "<tr>";
        if (const auto m = hx_model_of(col)) {
            const Out units = batch::hx_units_column(*m);
            out += "<th>Enclosure temp. with <span data-col=\"";
            out += batch::column_name(units);
            out += "\">";
            append_html(c.row[units], out);
            out += "</span> \u00D7 ";
            out += sizing::catalogue.heat_exchangers[*m].model;
            out += "</th>";
        } else {
            cell(out, "th", figure_label(col, c.outcome));
        }
        cell(out, "td", v, " data-col=\"" + std::string(batch::column_name(col)) + "\"");
        cell(out, "td", unit);
        // Where SI stands beside the screens' unit.
        if (si_beside) cell(out, "td", si_text(unit, v), " class=\"si\"");
        out += "</tr>";
    }
    out += "</tbody></table>";
}

void case_heading(const batch::SizedCase& c, std::string& out) {
    out += "<h2>";
    append_html(c.answers.name.empty() ? std::string_view("(no name)") : c.answers.name, out);
    out += "<small>line ";
    out += std::to_string(c.record.line);
    out += "</small></h2>";
}

void stop_line(const sizing::Problem& p, std::string& out) {
    const std::string_view at = batch::problem_column(p);
    out += "<p class=\"stop\"><span class=\"error-mark\">";
    out += at.empty() ? "Row not read" : "Stopped";
    out += "</span> <span data-col=\"error\">";
    append_html(p.reason, out);
    out += "</span>";
    if (!at.empty()) {
        out += " at <code data-col=\"error_at\">";
        append_html(at, out);
        out += "</code>";
    }
    out += "</p>";
}

}  // namespace

std::string section_id(long line) { return "case-" + std::to_string(line); }

void append_section(const batch::SizedCase& c, const OutcomeWords& d, bool si_beside, std::string& out) {
    out += "<section class=\"case\" id=\"";
    out += section_id(c.record.line);
    out += "\">";
    case_heading(c, out);
    if (batch::has_error(c.outcome)) stop_line(c.outcome.problem, out);
    out += "<p class=\"decision\">";
    for (std::size_t i = 0; i < d.sentences.size(); ++i) {
        if (i) out += ' ';
        append_html(d.sentences[i], out);
    }
    out += "</p>";
    if (!d.notes.empty()) {
        out += "<ul class=\"notes\">";
        for (const std::string& n : d.notes) cell(out, "li", n);
        out += "</ul>";
    }
    out += "<div class=\"tables\">";
    inputs_table(c, out);
    if (batch::has_figures(c.outcome)) figures_table(c, si_beside, out);
    out += "</div>";
    append_charts(c, out, ChosenWidth::style_attribute, si_beside ? ChartUnits::si : ChartUnits::screens);
    out += "</section>\n";
}

void append_summary_row(const batch::SizedCase& c, const OutcomeWords& d, std::string& out) {
    const bool failed = batch::has_error(c.outcome);
    out += failed ? "<tr class=\"error\">" : "<tr>";
    cell(out, "td", std::to_string(c.record.line), " class=\"num\"");
    out += "<td><a href=\"#";
    out += section_id(c.record.line);
    out += "\">";
    append_clipped(c.answers.name.empty() ? std::string_view("(no name)") : c.answers.name, out);
    out += "</a></td>";
    cell(out, "td", d.reached);
    cell(out, "td", d.chosen);
    out += "<td>";
    // The status as the outcome has it; a stop beside it is the optional
    // air conditioner's when the case is sized all the same.
    const bool not_sized = c.outcome.status == sizing::CaseStatus::not_sized;
    if (not_sized) out += "<span class=\"error-mark\">";
    append_html(d.status, out);
    if (not_sized) out += "</span>";
    if (failed) {
        out += not_sized ? ": " : "; the optional air conditioner: ";
        append_html(c.outcome.problem.reason, out);
        const std::string_view at = batch::problem_column(c.outcome.problem);
        if (!at.empty()) {
            out += " at ";
            append_html(at, out);
        }
    }
    out += "</td></tr>\n";
}

}  // namespace report
