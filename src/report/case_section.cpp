#include "report/case_section.hpp"

#include <algorithm>
#include <array>
#include <optional>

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
constexpr std::array<std::string_view, batch::output_column_count> figure_words{{
    "",
    "",
    "Height (A)",
    "Width (B)",
    "Depth (C)",
    "Total surface area",
    "Surface area available to dissipate heat",
    "Ambient temperature",
    "Desired enclosure temperature",
    "Measured enclosure temperature",
    "Heat dissipated",
    "Calculated enclosure temperature",
    "Requires cooling",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",  // heat exchangers
    "Required air flow",
    "",
    "",
    "",  // fan packages
    "Air conditioning required",
    "Air conditioner, catalog number",
    "",
    "Required heat",
    "",
    "",
    "",
}};

std::string figure_label(Out c, const batch::CaseFigures& f) {
    const auto i = static_cast<std::size_t>(c);
    for (std::size_t k = 0; k < 3; ++k)
        if (c == batch::fan_temp_column(k)) return "Enclosure temp. with the " + std::string(fan_name(k));
    if (c == Out::heat_watts && f.measured) return "Calculated heat";
    if (c == Out::ac_btuh && std::any_of(f.hx.begin(), f.hx.end(), [](const auto& h) { return h.has_value(); }))
        return "Air conditioner in their place (optional)";
    return std::string(figure_words[i]);
}

// The heat-exchanger model whose temperature column c is, if any.
std::optional<std::size_t> hx_model_of(Out c) {
    for (std::size_t m = 0; m < 4; ++m)
        if (c == batch::hx_temp_column(m)) return m;
    return std::nullopt;
}

bool is_hx_units(Out c) {
    for (std::size_t m = 0; m < 4; ++m)
        if (c == batch::hx_units_column(m)) return true;
    return false;
}

bool shown_as_figure(Out c) {
    const auto i = static_cast<std::size_t>(c);
    return !figure_words[i].empty() || (c >= batch::hx_units_column(0) && c <= batch::fan_temp_column(2));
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
        cell(out, "th", batch::input_columns[i].name);
        const std::string_view v = *at < c.record.count ? c.record.field(*at) : std::string_view{};
        out += "<td>";
        append_clipped(v, out);
        out += "</td>";
        cell(out, "td", batch::input_columns[i].unit);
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
            out += hx_name(*m);
            out += "</th>";
        } else {
            cell(out, "th", figure_label(col, c.outcome.figures));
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

void stop_line(const batch::CaseFailure& e, std::string& out) {
    out += "<p class=\"stop\"><span class=\"error-mark\">";
    out += e.at.empty() ? "Row not read" : "Stopped";
    out += "</span> <span data-col=\"error\">";
    append_html(e.reason, out);
    out += "</span>";
    if (!e.at.empty()) {
        out += " at <code data-col=\"error_at\">";
        append_html(e.at, out);
        out += "</code>";
    }
    out += "</p>";
}

}  // namespace

std::string section_id(long line) { return "case-" + std::to_string(line); }

void append_section(const batch::SizedCase& c, const Decision& d, bool si_beside, std::string& out) {
    out += "<section class=\"case\" id=\"";
    out += section_id(c.record.line);
    out += "\">";
    case_heading(c, out);
    if (c.outcome.failure) stop_line(*c.outcome.failure, out);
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
    if (!c.outcome.failure || c.outcome.figures_kept) figures_table(c, si_beside, out);
    out += "</div>";
    append_charts(c, out, ChosenWidth::style_attribute, si_beside ? ChartUnits::si : ChartUnits::screens);
    out += "</section>\n";
}

void append_summary_row(const batch::SizedCase& c, const Decision& d, std::string& out) {
    const bool failed = c.outcome.failure.has_value();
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
    if (failed) {
        out += "<span class=\"error-mark\">ERROR</span> ";
        append_html(c.outcome.failure->reason, out);
        if (!c.outcome.failure->at.empty()) {
            out += " at ";
            append_html(c.outcome.failure->at, out);
        }
    } else {
        out += "sized";
    }
    out += "</td></tr>\n";
}

}  // namespace report
