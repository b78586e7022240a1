#include "batch/case_sizing.hpp"

#include "batch/fault_figures.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace batch {

namespace {

using sizing::EnclosureCase;

// Unwinds size_case at the first field the screens would not take.
struct Stop {
    CaseFailure failure;
};

Single need(const NumberAnswer& a, In column) {
    if (!a.refused.empty()) throw Stop{{a.refused, column_name(column)}};
    return a.value;
}

// What a one-letter answer stands for by the core's table; nothing for an
// empty field, and a letter the table does not know is refused as not_one_of.
template <class T, std::size_t N>
std::optional<T> meaning(const LetterAnswer& a, In column, const sizing::LetterTable<T, N>& table,
                         std::string_view not_one_of) {
    if (!a.refused.empty()) throw Stop{{a.refused, column_name(column)}};
    if (a.letter == 0) return std::nullopt;
    if (auto m = sizing::match_letter(std::string_view(&a.letter, 1), table)) return m;
    throw Stop{{not_one_of, column_name(column)}};
}

Single dimension(const NumberAnswer& a, In column) {
    const Single v = need(a, column);
    // The screens ask again without a message; a row cannot be asked again.
    if (!sizing::dimension_accepted(v)) throw Stop{{refusal::not_above_zero, column_name(column)}};
    return v;
}

void air_conditioner(const EnclosureCase& c, CaseFigures& f) {
    const sizing::AcOutcome ac = sizing::size_air_conditioner_case(c);
    switch (ac.result) {
        case sizing::AcResult::low_temp_limit:
            f.ac = AcResult::low_temp_limit;
            f.ac_note = sizing::ac_limit_text(ac.result);
            return;
        case sizing::AcResult::high_ambient_limit:
            f.ac = AcResult::high_ambient_limit;
            f.ac_note = sizing::ac_limit_text(ac.result);
            return;
        case sizing::AcResult::sized: break;
    }
    f.ac = AcResult::sized;
    f.ac_btuh = ac.sizing.ac_btuh;
    f.ac_model = ac.model;
}

void heat_exchangers(const EnclosureCase& c, CaseOutcome& out) {
    CaseFigures& f = out.figures;
    const sizing::HxEvaluation hx = sizing::evaluate_heat_exchangers(c);
    if (hx.verdict == sizing::Verdict::to_air_conditioner) return air_conditioner(c, f);
    for (std::size_t m = 0; m < hx.lines.size(); ++m)
        if (hx.lines[m]) f.hx[m] = HxLine{sizing::units_figure(hx.lines[m]->units), hx.lines[m]->temp};
    // The A answer at the A/M prompt. The answer M reaches the heater
    // without it, so its stop leaves the case's other figures standing.
    try {
        air_conditioner(c, f);
    } catch (const numeric::Fault& e) {
        out.failure = CaseFailure{e.message, figure_of_calculation(e.place.id)};
        out.figures_kept = true;
    }
}

void fan_packages(const EnclosureCase& c, CaseFigures& f) {
    const sizing::FanEvaluation fans = sizing::evaluate_fan_packages(c);
    if (fans.verdict == sizing::Verdict::to_air_conditioner) return air_conditioner(c, f);
    f.air_flow = sizing::fan_air_flow(c);
    f.fan = fans.listed;
}

void size(const CaseAnswers& a, CaseOutcome& out) {
    CaseFigures& f = out.figures;
    EnclosureCase c;
    c.height_in = f.height_in = dimension(a.height, In::height);
    c.width_in = f.width_in = dimension(a.width, In::width);
    c.depth_in = f.depth_in = dimension(a.depth, In::depth);
    c.total_area = f.total_area = sizing::total_area(c.height_in, c.width_in, c.depth_in);

    if (!a.covered.refused.empty()) throw Stop{{a.covered.refused, column_name(In::covered)}};
    sizing::clear_covered_areas(c);
    c.cover_codes = a.covered.codes;
    sizing::apply_cover_codes(c);
    f.open_area = sizing::open_area(c);
    c.open_area = sizing::usable_open_area(f.open_area);

    c.ambient_f = f.ambient_f = need(a.ambient, In::ambient);
    c.desired_f = f.desired_f = need(a.desired, In::desired);
    c.measured_f = need(a.measured, In::measured);
    switch (sizing::temperature_path(c.measured_f)) {
        case sizing::TemperaturePath::measured:
            f.measured = true;
            f.measured_f = c.measured_f;
            sizing::apply_measured_path(c);
            f.heat_watts = c.heat_watts;
            break;
        case sizing::TemperaturePath::heat:
            c.heat_watts = f.heat_watts = need(a.watts, In::watts);
            f.enclosure_temp = sizing::apply_heat_path(c);
            break;
    }

    f.cooling = sizing::cooling_needed(c);
    if (f.cooling) {
        // The screens ask the question until it has an answer.
        const auto nema = meaning(a.nema, In::nema, sizing::nema_answers, refusal::not_y_or_n);
        if (!nema) throw Stop{{refusal::not_y_or_n, column_name(In::nema)}};
        switch (*nema) {
            case sizing::CoolingEquipment::heat_exchangers: heat_exchangers(c, out); break;
            case sizing::CoolingEquipment::fan_packages: fan_packages(c, f); break;
        }
    }

    const auto insulation = meaning(a.heater, In::heater, sizing::insulation_answers, refusal::not_i_or_u);
    if (!insulation) return;  // no heater asked for
    // At the minimum ambient where one is given: the screens' figure with it
    // typed as the ambient temperature.
    sizing::EnclosureCase at = c;
    if (a.min_ambient_given) at.ambient_f = need(a.min_ambient, In::min_ambient);
    f.min_ambient = a.min_ambient_given;
    f.heater_ambient_f = at.ambient_f;
    const sizing::HeaterOutcome h = sizing::size_heater(at, *insulation);
    f.heater_watts = h.watts;
    switch (h.result) {
        case sizing::HeaterResult::required: f.heater = HeaterResult::required; break;
        case sizing::HeaterResult::not_required:
            f.heater = HeaterResult::not_required;
            f.heater_note = sizing::no_heater_text;
            break;
    }
}

}  // namespace

CaseOutcome size_case(const CaseAnswers& a) {
    CaseOutcome out;
    if (!a.row_problem.empty()) {
        out.failure = CaseFailure{a.row_problem, {}};
        return out;
    }
    try {
        size(a, out);
    } catch (const Stop& s) {
        out.failure = s.failure;
        out.figures_kept = false;
    } catch (const numeric::Fault& e) {
        out.failure = CaseFailure{e.message, figure_of_calculation(e.place.id)};
        out.figures_kept = false;
    }
    return out;
}

}  // namespace batch
