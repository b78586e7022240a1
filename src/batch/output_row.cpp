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

void fill_row(long line, const CaseAnswers& a, const CaseOutcome& o, OutputRow& row) {
    for (std::string& t : row.text) t.clear();
    row[Out::line] = std::to_string(line);
    row[Out::name] = a.name;
    if (o.failure) {
        row[Out::error] = o.failure->reason;
        row[Out::error_at] = a.row_problem.empty() ? o.failure->at : std::string_view(a.row_problem_at);
        if (!o.figures_kept) return;
    }
    const CaseFigures& f = o.figures;
    row[Out::height] = figure_text(f.height_in);
    row[Out::width] = figure_text(f.width_in);
    row[Out::depth] = figure_text(f.depth_in);
    row[Out::total_area] = figure_text(f.total_area);
    row[Out::open_area] = figure_text(f.open_area);
    row[Out::ambient] = figure_text(f.ambient_f);
    row[Out::desired] = figure_text(f.desired_f);
    if (f.measured) row[Out::measured] = figure_text(f.measured_f);
    row[Out::heat_watts] = figure_text(f.heat_watts);
    if (!f.measured) row[Out::enclosure_temp] = figure_text(f.enclosure_temp);
    // One character appended: assigning a literal here trips a false -Wrestrict at -O3.
    row[Out::cooling].assign(1, f.cooling ? 'Y' : 'N');
    for (std::size_t m = 0; m < f.hx.size(); ++m) {
        if (!f.hx[m]) continue;
        row[hx_units_column(m)] = figure_text(f.hx[m]->units);
        row[hx_temp_column(m)] = figure_text(f.hx[m]->temp);
    }
    if (f.air_flow) row[Out::air_flow] = figure_text(*f.air_flow);
    for (std::size_t k = 0; k < f.fan.size(); ++k)
        if (f.fan[k]) row[fan_temp_column(k)] = figure_text(*f.fan[k]);
    switch (f.ac) {
        case AcResult::sized:
            row[Out::ac_btuh] = figure_text(f.ac_btuh);
            row[Out::ac_model] = f.ac_model;
            break;
        case AcResult::low_temp_limit:
        case AcResult::high_ambient_limit: row[Out::ac_note] = f.ac_note; break;
        case AcResult::not_reached: break;
    }
    if (f.heater == HeaterResult::required) row[Out::heater_watts] = figure_text(f.heater_watts);
    if (f.heater == HeaterResult::not_required) row[Out::heater_note] = f.heater_note;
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
