#include "report/case_section.hpp"

#include <optional>

#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "report/case_groups.hpp"
#include "report/case_name.hpp"
#include "report/chart.hpp"
#include "report/figure_words.hpp"
#include "report/html_text.hpp"
#include "report/input_words.hpp"
#include "report/problem_words.hpp"
#include "report/selected_product.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

using batch::Out;

// A figure row's label: the equipment's rows named from the catalogue, the
// others from figure_words.
std::string figure_label(Out c, const sizing::CaseOutcome& o) {
    for (std::size_t k = 0; k < sizing::catalogue.fan_packages.size(); ++k)
        if (c == batch::fan_temp_column(k))
            return "Enclosure temperature with the " + std::string(sizing::catalogue.fan_packages[k].model);
    if (c == Out::heat_watts && o.path == sizing::TemperaturePath::measured) return "Calculated heat";
    if (c == Out::ac_btuh && o.ac.optional) return "Air conditioner in their place (optional)";
    const FigureWords* w = words_for(c);
    return w ? std::string(w->label) : std::string();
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
    return words_for(c) || is_hx_units(c) || hx_model_of(c) ||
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

// The inputs as the file gives them, in its units (mm for a column under its
// SI name; the others converted in an SI report); the file's own columns
// after them.
void inputs_table(const batch::SizedCase& c, bool si, std::string& out) {
    out += "<table class=\"inputs\"><caption>Inputs</caption><tbody>";
    for (std::size_t i = 1; i < batch::input_column_count; ++i) {  // the name heads the page
        const auto at = c.map.index[i];
        if (!at) continue;
        const auto col = static_cast<batch::In>(i);
        const batch::InputColumn& k = batch::input_columns[i];
        const std::string_view v = *at < c.record.count ? c.record.field(*at) : std::string_view{};
        out += "<tr>";
        cell(out, "th", input_words[i].label);
        out += "<td>";
        if (k.number && c.map.si[i]) {
            append_html(batch::trimmed(v), out);
            out += ' ';
            out += k.si == batch::SiInput::millimetres ? "mm" : "\u00B0C";
        } else if (k.number && !batch::trimmed(v).empty()) {
            // In an SI report converted, as the case's figures are.
            append_clipped(figure_in_units(k.unit, batch::trimmed(v), si), out);
        } else {
            append_clipped(input_value_words(col, v), out);
        }
        out += "</td></tr>";
    }
    // The file's own columns, with the inputs they stand beside.
    for (std::size_t k = 0; k < c.map.carried_names.size() && k < c.row.carried.size(); ++k) {
        out += "<tr class=\"carried\">";
        cell(out, "th", c.map.carried_names[k]);
        out += "<td>";
        append_clipped(c.row.carried[k], out);
        out += "</td></tr>";
    }
    out += "</tbody></table>";
}

void figures_table(const batch::SizedCase& c, bool si_beside, std::string& out) {
    // si_beside: the figures in SI, as the rows of --units si give them.
    out += "<table class=\"figures\"><caption>Figures</caption><tbody>";
    for (std::size_t i = 0; i < batch::output_column_count; ++i) {
        const auto col = static_cast<Out>(i);
        const std::string_view v = c.row.text(i);
        // A model's count stands in the row of its temperature.
        if (v.empty() || !shown_as_figure(col) || is_hx_units(col)) continue;
        const std::string_view unit = batch::output_columns[i].unit;
        out += "<tr>";
        if (const auto m = hx_model_of(col)) {
            const Out units = batch::hx_units_column(*m);
            out += "<th>Enclosure temperature with <span data-col=\"";
            out += batch::column_name(units);
            out += "\">";
            append_html(c.row[units], out);
            out += "</span> \u00D7 ";
            out += sizing::catalogue.heat_exchangers[*m].model;
            out += "</th>";
        } else {
            cell(out, "th", figure_label(col, c.outcome));
        }
        // In an SI report the figure as the SI row has it, in its unit.
        std::string shown(v), shown_unit(unit_words(unit));
        if (const std::string s = si_beside ? si_text(unit, v) : std::string(); !s.empty()) {
            shown = s.substr(0, s.find(' '));
            shown_unit = s.substr(s.find(' ') + 1);
        }
        cell(out, "td", shown, " data-col=\"" + std::string(batch::column_name(col)) + "\"");
        cell(out, "td", shown_unit);
        out += "</tr>";
    }
    out += "</tbody></table>";
}

void case_heading(const batch::SizedCase& c, std::string& out) {
    out += "<h2>";
    append_case_name(c.answers.name, out);
    out += "<small>line ";
    out += std::to_string(c.record.line);
    out += "</small></h2>";
}

// What to order for the case, first on its page.
void selected_box(const batch::SizedCase& c, bool si, std::string& out) {
    const std::vector<Product> products = selected_products(c, si);
    if (products.empty()) return;
    out += "<div class=\"selected\">";
    for (const Product& p : products) {
        out += "<p><b>";
        if (p.kind == Product::Kind::several_air_conditioners) {
            out += "Several air conditioners are needed";
        } else {
            out += p.quantity == 2 ? "2 \u00D7 " : "1 \u00D7 ";
            append_html(kind_words(p.kind), out);
            if (!p.designation.empty()) {
                out += ' ';
                append_html(p.designation, out);
            }
        }
        if (!p.size.empty()) {
            out += ", ";
            append_html(p.size, out);
        }
        out += "</b>";
        if (!p.supply_note.empty()) {
            out += " <span class=\"supply\">";
            append_html(p.supply_note, out);
            out += "</span>";
        }
        out += "</p>";
    }
    out += "</div>";
}

}  // namespace

void append_section(const batch::SizedCase& c, const OutcomeWords& d, bool si_beside, std::string& out) {
    out += "<section class=\"case\" id=\"";
    out += case_id(c.record.line);
    out += "\">";
    case_heading(c, out);
    out += "<div class=\"body\">";
    selected_box(c, si_beside, out);
    out += "<p class=\"decision\">";
    for (std::size_t i = 0; i < d.sentences.size(); ++i) {
        if (i) out += ' ';
        append_html(d.sentences[i], out);
    }
    out += "</p>";
    out += "<div class=\"tables\">";
    inputs_table(c, si_beside, out);
    if (batch::has_figures(c.outcome)) figures_table(c, si_beside, out);
    out += "</div></div>";
    // The charts together, so that printed in landscape they stand beside the words.
    out += "<div class=\"charts\">";
    append_charts(c, out, ChosenWidth::style_attribute, si_beside ? ChartUnits::si : ChartUnits::screens);
    out += "</div>";
    out += "</section>\n";
}

void append_summary_row(const batch::SizedCase& c, const OutcomeWords& d, Status status, std::string& out) {
    const bool failed = status == Status::not_sized;
    out += failed ? "<tr class=\"error\">" : "<tr>";
    cell(out, "td", std::to_string(c.record.line), " class=\"num\"");
    out += "<td>";
    append_case_link(c.answers.name, c.record.line, out);
    out += "</td>";
    // The short forms the page shows too.
    cell(out, "td", d.reached);
    cell(out, "td", failed ? std::string() : d.chosen);
    out += "<td>";
    if (failed) out += "<span class=\"error-mark\">";
    out += sizing::status_words(status);
    if (failed) {
        out += "</span> ";
        append_html(problem_sentence(c.outcome), out);
    }
    out += "</td></tr>\n";
}

}  // namespace report
