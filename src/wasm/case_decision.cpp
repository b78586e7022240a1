#include "wasm/case_decision.hpp"

#include "batch/output_row.hpp"
#include "batch/si_units.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace wasm {

namespace {

using batch::figure_text;
using batch::Quantity;

// A figure with its unit, in the units asked for.
struct Figures {
    batch::Units units;
    std::string operator()(Quantity q, std::string_view screens_unit, const std::string& text) const {
        if (units == batch::Units::screens) return text + " " + std::string(screens_unit);
        return batch::si_figure(q, text) + " " + std::string(batch::si_unit(q).unit);
    }
    std::string temp(numeric::Single v) const { return (*this)(Quantity::temperature, "F", figure_text(v)); }
};

// The designation inside a catalogue text: the word that starts with lead.
std::string designation(std::string_view text, std::string_view lead) {
    const std::size_t at = text.find(lead);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at, text.find(' ', at) - at));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string t;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) t += i + 1 == parts.size() ? " or " : ", ";
        t += parts[i];
    }
    return t;
}

std::string air_conditioner(const batch::CaseFigures& f, bool optional, const Figures& show) {
    const std::string lead = optional ? "An air conditioner, if wanted instead: " : "Air conditioner: ";
    switch (f.ac) {
        case batch::AcResult::sized:
            return lead + show(Quantity::btu_per_hour, "BTU/hr", figure_text(f.ac_btuh)) + ", catalog number " +
                   std::string(f.ac_model) + ".";
        case batch::AcResult::low_temp_limit:
            return lead + "none, air conditioners have a " + show.temp(sizing::ac_lowest_desired) +
                   " low temperature limit.";
        case batch::AcResult::high_ambient_limit:
            return lead + "none, air conditioners have a " + show.temp(sizing::ac_highest_ambient) +
                   " high ambient temperature limit.";
        case batch::AcResult::not_reached: break;
    }
    return {};
}

}  // namespace

std::vector<std::string> case_decision(const batch::CaseOutcome& o, batch::Units units, std::string_view error_at) {
    const Figures show{units};
    std::vector<std::string> lines;
    if (o.failure && !o.figures_kept) {
        lines.push_back("Not sized: " + std::string(o.failure->reason) +
                        (error_at.empty() ? "." : " at " + std::string(error_at) + "."));
        return lines;
    }
    const batch::CaseFigures& f = o.figures;
    const std::string desired = show.temp(f.desired_f);
    const std::string reached = show.temp(f.measured ? f.measured_f : f.enclosure_temp);
    if (!f.cooling) lines.push_back("No cooling is required: the enclosure stays at or below " + desired + ".");
    else lines.push_back("Cooling is required: the enclosure reaches " + reached + ", " + desired + " is wanted.");

    std::vector<std::string> hx;
    for (std::size_t m = 0; m < f.hx.size(); ++m) {
        if (!f.hx[m]) continue;
        const std::string count = figure_text(f.hx[m]->units);
        hx.push_back(count + " " + designation(sizing::hx_models[m].designation, "WV-") + " (" +
                     show.temp(f.hx[m]->temp) + ")");
    }
    if (!hx.empty()) lines.push_back("Heat exchanger, NEMA 12 kept: " + joined(hx) + " holds " + desired + ".");

    std::vector<std::string> fans;
    for (std::size_t k = 0; k < f.fan.size(); ++k)
        if (f.fan[k])
            fans.push_back(designation(sizing::fan_packages[k].before, "FP-") + " (" + show.temp(*f.fan[k]) + ")");
    if (!fans.empty())
        lines.push_back("Fan package: " + joined(fans) + " holds " + desired + ", with " +
                        show(Quantity::air_flow, "CFM", figure_text(*f.air_flow)) + " of air flow.");

    if (f.ac != batch::AcResult::not_reached) lines.push_back(air_conditioner(f, !hx.empty(), show));
    if (o.failure)
        lines.push_back("The air conditioner, if wanted instead, cannot be sized: " + std::string(o.failure->reason) +
                        " at " + std::string(error_at) + ".");

    if (f.heater == batch::HeaterResult::required) lines.push_back("Heater: " + figure_text(f.heater_watts) + " W.");
    if (f.heater == batch::HeaterResult::not_required) lines.push_back("No heater is required.");
    return lines;
}

}  // namespace wasm
