#include "batch/output_row.hpp"

#include "numeric/number_text.hpp"
#include "sizing/catalogue.hpp"

namespace batch {

namespace {

std::string unsigned_text(std::string t) {
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

}  // namespace

std::string figure_text(numeric::Single v) { return unsigned_text(numeric::number_text(v)); }
std::string figure_text(numeric::Whole w) { return unsigned_text(numeric::number_text(w.value)); }

void fill_row(long line, const CaseAnswers& a, const sizing::CaseOutcome& o, OutputRow& row) {
    for (std::string& t : row.text) t.clear();
    row[Out::line] = std::to_string(line);
    row[Out::name] = a.name;
    if (has_error(o)) {
        row[Out::error] = o.problem.reason;
        row[Out::error_at] = a.row_problem.empty() ? problem_column(o.problem) : std::string_view(a.row_problem_at);
    }
    if (!has_figures(o)) return;
    const bool measured = o.path == sizing::TemperaturePath::measured;
    row[Out::height] = figure_text(o.height_in);
    row[Out::width] = figure_text(o.width_in);
    row[Out::depth] = figure_text(o.depth_in);
    row[Out::total_area] = figure_text(o.total_area);
    row[Out::open_area] = figure_text(o.open_area);
    row[Out::ambient] = figure_text(o.ambient_f);
    row[Out::desired] = figure_text(o.desired_f);
    if (measured) row[Out::measured] = figure_text(o.measured_f);
    row[Out::heat_watts] = figure_text(o.heat_watts);
    if (!measured) row[Out::enclosure_temp] = figure_text(o.enclosure_temp);
    // One character appended: assigning a literal here trips a false -Wrestrict at -O3.
    row[Out::cooling].assign(1, o.cooling ? 'Y' : 'N');
    const auto& hx = o.hx.evaluation.lines;
    for (std::size_t m = 0; m < hx.size(); ++m) {
        if (!hx[m]) continue;
        row[hx_units_column(m)] = figure_text(sizing::units_figure(hx[m]->units));
        row[hx_temp_column(m)] = figure_text(hx[m]->temp);
    }
    if (o.fans.air_flow) row[Out::air_flow] = figure_text(*o.fans.air_flow);
    const auto& fans = o.fans.evaluation.listed;
    for (std::size_t k = 0; k < fans.size(); ++k)
        if (fans[k]) row[fan_temp_column(k)] = figure_text(*fans[k]);
    using V = sizing::AcStage::Verdict;
    switch (o.ac.verdict) {
        case V::sized:
            row[Out::ac_btuh] = figure_text(o.ac.sizing.ac_btuh);
            row[Out::ac_model] = o.ac.designation;
            break;
        case V::low_temp_limit:
        case V::high_ambient_limit: row[Out::ac_note] = o.ac.limit_text; break;
        case V::not_reached:
        case V::stopped: break;
    }
    if (o.heater.asked) {
        if (o.heater.outcome.result == sizing::HeaterResult::required)
            row[Out::heater_watts] = figure_text(o.heater.outcome.watts);
        else row[Out::heater_note] = sizing::catalogue.no_heater_text;
    }
}

void name_columns_as_given(const HeaderMap& map, Units units, OutputRow& row) {
    std::string& at = row[Out::error_at];
    if (at.empty()) return;
    for (std::size_t k = 0; k < input_column_count; ++k) {
        if (at != input_columns[k].name) continue;
        if (map.si[k]) at = input_columns[k].si_name;
        return;
    }
    if (units == Units::screens) return;
    for (std::size_t i = 0; i < output_column_count; ++i) {
        const Out c = static_cast<Out>(i);
        if (at == column_name(c)) {
            at = column_name(c, units);
            return;
        }
    }
}

void convert_to_si(OutputRow& row) {
    row[Out::ac_watts] = si_figure(Quantity::btu_per_hour, row[Out::ac_btuh]);
    for (std::size_t i = 0; i < output_column_count; ++i) {
        const OutputColumn& c = output_columns[i];
        if (c.si != Quantity::none && !c.si_only && !row.text[i].empty()) row.text[i] = si_figure(c.si, row.text[i]);
    }
}

}  // namespace batch
