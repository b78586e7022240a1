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

void fill_row(long line, const CaseAnswers& a, const sizing::CaseOutcome& o, OutputRow& row) {
    for (std::string& t : row.text) t.clear();
    {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, line).ptr;
        row[Out::line].assign(buf, end);
    }
    row[Out::name] = a.name;
    if (has_error(o)) {
        row[Out::error] = o.problem.reason;
        row[Out::error_at] = a.row_problem.empty() ? problem_column(o.problem) : std::string_view(a.row_problem_at);
    }
    if (!has_figures(o)) return;
    const bool measured = o.path == sizing::TemperaturePath::measured;
    assign_figure(row[Out::height], o.height_in);
    assign_figure(row[Out::width], o.width_in);
    assign_figure(row[Out::depth], o.depth_in);
    assign_figure(row[Out::total_area], o.total_area);
    assign_figure(row[Out::open_area], o.open_area);
    assign_figure(row[Out::ambient], o.ambient_f);
    assign_figure(row[Out::desired], o.desired_f);
    if (measured) assign_figure(row[Out::measured], o.measured_f);
    assign_figure(row[Out::heat_watts], o.heat_watts);
    if (!measured) assign_figure(row[Out::enclosure_temp], o.enclosure_temp);
    // One character appended: assigning a literal here trips a false -Wrestrict at -O3.
    row[Out::cooling].assign(1, o.cooling ? 'Y' : 'N');
    const auto& hx = o.hx.evaluation.lines;
    for (std::size_t m = 0; m < hx.size(); ++m) {
        if (!hx[m]) continue;
        assign_figure(row[hx_units_column(m)], sizing::units_figure(hx[m]->units));
        assign_figure(row[hx_temp_column(m)], hx[m]->temp);
    }
    if (o.fans.air_flow) assign_figure(row[Out::air_flow], *o.fans.air_flow);
    const auto& fans = o.fans.evaluation.listed;
    for (std::size_t k = 0; k < fans.size(); ++k)
        if (fans[k]) assign_figure(row[fan_temp_column(k)], *fans[k]);
    using V = sizing::AcStage::Verdict;
    switch (o.ac.verdict) {
        case V::sized:
            assign_figure(row[Out::ac_btuh], o.ac.sizing.ac_btuh);
            row[Out::ac_model] = o.ac.designation;
            break;
        case V::low_temp_limit:
        case V::high_ambient_limit: row[Out::ac_note] = o.ac.limit_text; break;
        case V::not_reached:
        case V::stopped: break;
    }
    if (o.heater.asked) {
        if (o.heater.outcome.result == sizing::HeaterResult::required)
            assign_figure(row[Out::heater_watts], o.heater.outcome.watts);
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
        if (c.si != Quantity::none && !c.si_only && !row.text[i].empty()) convert_figure(c.si, row.text[i]);
    }
}

}  // namespace batch
