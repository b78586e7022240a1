/*
 * Turns the calculated figures into decisions: which exchangers or fans to list, which air
 * conditioner fits, and whether a heater is required. The exchanger and fan evaluations come in
 * pairs, where the short form computes the temperatures and hands them to the form that judges
 * them. Temperatures equal to desired_f count as good enough throughout.
 */
#include "sizing/equipment_outcomes.hpp"

#include "numeric/literal.hpp"
#include "sizing/catalogue.hpp"

namespace sizing {

using namespace numeric::literals;

Single units_figure(HxUnits n) { return Single::from_float(static_cast<float>(n)); }

HxEvaluation evaluate_heat_exchangers(const EnclosureCase& c) {
    return evaluate_heat_exchangers(c, hx_temperatures(c));
}

HxEvaluation evaluate_heat_exchangers(const EnclosureCase& c, const HxTemps& t) {
    HxEvaluation e{Verdict::to_air_conditioner, {}};
    // The last model with two units stands for the whole range; if it is too warm, every line
    // stays empty.
    if (t[3][1] > c.desired_f) return e;
    e.verdict = Verdict::listed;
    // Each model gets its own smallest count.
    for (std::size_t m = 0; m < t.size(); ++m) {
        // With desired_f 100, temperatures of 104 and 97 list two units at 97.
        if (t[m][0] <= c.desired_f) e.lines[m] = HxLine{HxUnits::one, t[m][0]};
        else if (t[m][1] <= c.desired_f) e.lines[m] = HxLine{HxUnits::two, t[m][1]};
    }
    return e;
}

FanEvaluation evaluate_fan_packages(const EnclosureCase& c) { return evaluate_fan_packages(c, fan_temperatures(c)); }

FanEvaluation evaluate_fan_packages(const EnclosureCase& c, const FanTemps& t) {
    FanEvaluation e{Verdict::to_air_conditioner, {}};
    // The second test also keeps fan_air_flow from dividing by zero later.
    if (t.back() > c.desired_f || !(c.desired_f > c.ambient_f)) return e;
    e.verdict = Verdict::listed;
    // From the first package that is enough, every one after it too; the
    // largest is enough by the test above.
    std::size_t first = 0;
    while (!(t[first] <= c.desired_f)) ++first;
    // Temperatures 120, 98 and 85 against 100 list the second and third packages.
    for (std::size_t k = first; k < t.size(); ++k) e.listed[k] = t[k];
    return e;
}

AcOutcome size_air_conditioner_case(const EnclosureCase& c) {
    // Exactly 65 desired and exactly 125 ambient are still sized.
    if (c.desired_f < ac_lowest_desired) return {AcResult::low_temp_limit, {}, {}};
    if (c.ambient_f > ac_highest_ambient) return {AcResult::high_ambient_limit, {}, {}};
    const AcSizing s = size_air_conditioner(c);
    const std::size_t band = select_ac_band(s.ac_btuh);
    return {AcResult::sized, s, ac_model_bands[band].designation, band};
}

std::string_view ac_limit_text(AcResult r) {
    switch (r) {
        case AcResult::low_temp_limit: return catalogue.ac_low_limit_text;
        case AcResult::high_ambient_limit: return catalogue.ac_high_limit_text;
        case AcResult::sized: break;
    }
    return {};
}

Single insul_factor(Insulation i) {
    switch (i) {
        case Insulation::insulated: return 5_s;
        case Insulation::uninsulated: return 1_s;
    }
    return 1_s;  // not reached: the switch names every value
}

// The watts are kept even when zero or negative, so callers must check the result first.
HeaterOutcome size_heater(const EnclosureCase& c, Insulation i) {
    const Single w = heater_watts(c, insul_factor(i));
    return {w > 0_s ? HeaterResult::required : HeaterResult::not_required, w};
}

}  // namespace sizing
