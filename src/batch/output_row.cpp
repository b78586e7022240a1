#include "batch/output_row.hpp"

#include <charconv>

#include "numeric/number_text.hpp"
#include "sizing/catalogue.hpp"

namespace batch {

namespace {

template <typename T>
void assign_unsigned(std::string& t, T v) {
    char buf[numeric::number_text_max];
    const char* end = numeric::put_number_text(v, buf);
    const char* begin = buf[0] == ' ' ? buf + 1 : buf;
    t.assign(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

void assign_figure(std::string& t, numeric::Single v) { assign_unsigned(t, v); }
void assign_figure(std::string& t, numeric::Whole w) { assign_unsigned(t, w.value); }

std::string figure_text(numeric::Single v) {
    std::string t;
    assign_figure(t, v);
    return t;
}
std::string figure_text(numeric::Whole w) {
    std::string t;
    assign_figure(t, w);
    return t;
}

void fill_row(long line, const CaseAnswers& a, const CaseOutcome& o, OutputRow& row) {
    for (std::string& t : row.text) t.clear();
    {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, line).ptr;
        row[Out::line].assign(buf, end);
    }
    row[Out::name] = a.name;
    if (o.failure) {
        row[Out::error] = o.failure->reason;
        row[Out::error_at] = a.row_problem.empty() ? o.failure->at : std::string_view(a.row_problem_at);
        if (!o.figures_kept) return;
    }
    const CaseFigures& f = o.figures;
    assign_figure(row[Out::height], f.height_in);
    assign_figure(row[Out::width], f.width_in);
    assign_figure(row[Out::depth], f.depth_in);
    assign_figure(row[Out::total_area], f.total_area);
    assign_figure(row[Out::open_area], f.open_area);
    assign_figure(row[Out::ambient], f.ambient_f);
    assign_figure(row[Out::desired], f.desired_f);
    if (f.measured) assign_figure(row[Out::measured], f.measured_f);
    assign_figure(row[Out::heat_watts], f.heat_watts);
    if (!f.measured) assign_figure(row[Out::enclosure_temp], f.enclosure_temp);
    // One character appended: assigning a literal here trips a false -Wrestrict at -O3.
    row[Out::cooling].assign(1, f.cooling ? 'Y' : 'N');
    for (std::size_t m = 0; m < f.hx.size(); ++m) {
        if (!f.hx[m]) continue;
        assign_figure(row[hx_units_column(m)], f.hx[m]->units);
        assign_figure(row[hx_temp_column(m)], f.hx[m]->temp);
    }
    if (f.air_flow) assign_figure(row[Out::air_flow], *f.air_flow);
    for (std::size_t k = 0; k < f.fan.size(); ++k)
        if (f.fan[k]) assign_figure(row[fan_temp_column(k)], *f.fan[k]);
    switch (f.ac) {
        case AcResult::sized:
            assign_figure(row[Out::ac_btuh], f.ac_btuh);
            row[Out::ac_model] = f.ac_model;
            break;
        case AcResult::low_temp_limit:
        case AcResult::high_ambient_limit: row[Out::ac_note] = f.ac_note; break;
        case AcResult::not_reached: break;
    }
    if (f.heater == HeaterResult::required) assign_figure(row[Out::heater_watts], f.heater_watts);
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
        if (c.si != Quantity::none && !c.si_only && !row.text[i].empty()) convert_figure(c.si, row.text[i]);
    }
}

}  // namespace batch
