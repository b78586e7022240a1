#include "report/choice.hpp"

#include "sizing/case_calculations.hpp"
#include "sizing/catalogue.hpp"

namespace report {

Choice choice_of(const batch::CaseOutcome& o) {
    using K = Choice::Kind;
    const batch::CaseFigures& f = o.figures;
    if (o.failure && !o.figures_kept) return {K::not_sized};
    if (!f.cooling) return {K::no_cooling};
    for (std::size_t m = 0; m < f.hx.size(); ++m)
        if (f.hx[m]) return {K::heat_exchanger, m, f.hx[m]->units.to_float() == 2.0f ? 2 : 1};
    for (std::size_t k = 0; k < f.fan.size(); ++k)
        if (f.fan[k]) return {K::fan_package, k};
    if (f.ac == batch::AcResult::sized) return {K::air_conditioner};
    if (f.ac != batch::AcResult::not_reached) return {K::outside_ac_limits};
    return {K::not_sized};  // no road ends here; said plainly rather than guessed
}

Family family_of(const batch::SizedCase& c) {
    if (c.outcome.failure && !c.outcome.figures_kept) return Family::none;
    const Choice ch = choice_of(c.outcome);
    if (ch.kind == Choice::Kind::heat_exchanger) return Family::heat_exchangers;
    if (ch.kind == Choice::Kind::fan_package) return Family::fan_packages;
    const char nema = c.answers.nema.letter;
    if (nema == 'Y' || nema == 'y') return Family::heat_exchangers;
    if (nema == 'N' || nema == 'n') return Family::fan_packages;
    return Family::none;
}

sizing::EnclosureCase core_case(const batch::CaseFigures& f) {
    sizing::EnclosureCase c;
    c.height_in = f.height_in;
    c.width_in = f.width_in;
    c.depth_in = f.depth_in;
    c.total_area = f.total_area;
    c.open_area = sizing::usable_open_area(f.open_area);
    c.ambient_f = f.ambient_f;
    c.desired_f = f.desired_f;
    c.measured_f = f.measured_f;
    c.heat_watts = f.heat_watts;
    return c;
}

std::string_view hx_name(std::size_t model) {
    const std::string_view d = sizing::hx_models[model].designation;
    return d.substr(0, d.find(' '));
}

std::string_view fan_name(std::size_t package) {
    // The designation stands after "when " in the line's text.
    std::string_view t = sizing::fan_packages[package].before;
    t.remove_prefix(t.find("when ") + 5);
    return t.substr(0, t.find(' '));
}

}  // namespace report
