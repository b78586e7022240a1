#include "batch/case_sizing.hpp"

#include "numeric/literal.hpp"
#include "sizing/case_calculations.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_calculations.hpp"

namespace batch {

using numeric::Single;
using numeric::Value;


namespace {

using namespace numeric::literals;
using numeric::Value;
using sizing::EnclosureCase;

// Unwinds size_case at the first field the screens would not take.
struct Stop {
    CaseFailure failure;
};

Single need(const NumberAnswer& a, In column) {
    if (!a.refused.empty()) throw Stop{{a.refused, column_name(column)}};
    return a.value;
}

char need(const LetterAnswer& a, In column, std::string_view if_empty) {
    if (!a.refused.empty()) throw Stop{{a.refused, column_name(column)}};
    if (a.letter == 0 && !if_empty.empty()) throw Stop{{if_empty, column_name(column)}};
    return a.letter;
}

Single dimension(const NumberAnswer& a, In column) {
    const Single v = need(a, column);
    // The screens ask again without a message; a row cannot be asked again.
    if (!sizing::dimension_accepted(v)) throw Stop{{refusal::not_above_zero, column_name(column)}};
    return v;
}

void air_conditioner(const EnclosureCase& c, CaseFigures& f) {
    // The limits as the stage tests them, the low one first.
    if (c.desired_f < 65_s) {
        f.ac = AcResult::low_temp_limit;
        return;
    }
    if (c.ambient_f > 125_s) {
        f.ac = AcResult::high_ambient_limit;
        return;
    }
    const sizing::AcSizing s = sizing::size_air_conditioner(c);
    f.ac = AcResult::sized;
    f.ac_btuh = s.ac_btuh;
    f.ac_model = sizing::select_ac_model(s.ac_btuh);
}

void heat_exchangers(const EnclosureCase& c, CaseOutcome& out) {
    CaseFigures& f = out.figures;
    const sizing::HxTemps t = sizing::hx_temperatures(c);
    // Even two of the largest model are not enough: straight to the air conditioner.
    if (t[3][1] > c.desired_f) return air_conditioner(c, f);
    for (std::size_t m = 0; m < t.size(); ++m) {
        if (t[m][0] <= c.desired_f) f.hx[m] = HxLine{1_s, t[m][0]};
        else if (t[m][1] <= c.desired_f) f.hx[m] = HxLine{2_s, t[m][1]};
    }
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
    const sizing::FanTemps t = sizing::fan_temperatures(c);
    if (t[2] > c.desired_f || !(c.desired_f > c.ambient_f)) return air_conditioner(c, f);
    f.air_flow = sizing::fan_air_flow(c);
    // From the first package that is enough, every one after it too.
    std::size_t first = 0;
    while (first + 1 < t.size() && !(t[first] <= c.desired_f)) ++first;
    for (std::size_t k = first; k < t.size(); ++k) f.fan[k] = t[k];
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
    f.measured = sizing::has_measurement(c.measured_f);
    if (f.measured) {
        f.measured_f = c.measured_f;
        c.heat_watts = f.heat_watts = sizing::measured_heat_watts(c.measured_f, c.ambient_f, c.open_area);
        c.calc_temp_f = numeric::Whole{0};
    } else {
        c.heat_watts = f.heat_watts = need(a.watts, In::watts);
        c.heat_btuh = sizing::heat_btuh(c.heat_watts);
        c.calc_temp_f = f.enclosure_temp = sizing::calc_temp_f(c.heat_btuh, c.open_area, c.ambient_f);
    }

    f.cooling = sizing::cooling_needed(c);
    if (f.cooling) {
        const char nema = need(a.nema, In::nema, refusal::not_y_or_n);
        if (nema == 'Y' || nema == 'y') heat_exchangers(c, out);
        else fan_packages(c, f);
    }

    const char heater = need(a.heater, In::heater, {});
    if (heater == 0) return;
    const Single insul_factor = (heater == 'I' || heater == 'i') ? 5_s : 1_s;
    f.heater_watts = sizing::heater_watts(c, insul_factor);
    f.heater = Value(f.heater_watts) > 0_s ? HeaterResult::required : HeaterResult::not_required;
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
