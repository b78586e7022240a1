/*
 * Turns a sized case into sentences, one string per line of advice. A case without figures ends at
 * once with its reason; otherwise the lines follow in a fixed order: cooling, heat exchangers, fan
 * packages, air conditioner, heater. Each group adds a line only when the outcome has something
 * for it, so the number of lines varies. Temperatures, cooling capacity and air flow pass through
 * one formatter holding the units asked for, which keeps a figure and its unit together.
 */
#include "wasm/case_decision.hpp"

#include "batch/case_sizing.hpp"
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
    // In SI the number is converted from the screens' text, not from the value behind it, so both
    // unit systems start from the same rounded figure.
    std::string operator()(Quantity q, std::string_view screens_unit, const std::string& text) const {
        if (units == batch::Units::screens) return text + " " + std::string(screens_unit);
        return batch::si_figure(q, text) + " " + std::string(batch::si_unit(q).unit);
    }
    std::string temp(numeric::Single v) const { return (*this)(Quantity::temperature, "F", figure_text(v)); }
};

// Commas between the parts, "or" before the last: a, b, c gives "a, b or c", and two parts give "a
// or b". No parts give an empty text, so callers test for that first.
std::string joined(const std::vector<std::string>& parts) {
    std::string t;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) t += i + 1 == parts.size() ? " or " : ", ";
        t += parts[i];
    }
    return t;
}

std::string air_conditioner(const sizing::AcStage& ac, bool optional, const Figures& show) {
    using V = sizing::AcStage::Verdict;
    const std::string lead = optional ? "An air conditioner, if wanted instead: " : "Air conditioner: ";
    switch (ac.verdict) {
        case V::sized:
            return lead + show(Quantity::btu_per_hour, "BTU/hr", figure_text(ac.sizing.ac_btuh)) + ", catalog number " +
                   std::string(ac.designation) + ".";
        case V::low_temp_limit:
            return lead + "none, air conditioners have a " + show.temp(sizing::ac_lowest_desired) +
                   " low temperature limit.";
        case V::high_ambient_limit:
            return lead + "none, air conditioners have a " + show.temp(sizing::ac_highest_ambient) +
                   " high ambient temperature limit.";
        // These two verdicts have no sentence and fall out to the empty text; the caller filters
        // them beforehand, so no empty line gets into the result.
        case V::not_reached:
        case V::stopped: break;
    }
    return {};
}

}  // namespace

std::vector<std::string> case_decision(const sizing::CaseOutcome& o, batch::Units units, std::string_view error_at) {
    const Figures show{units};
    std::vector<std::string> lines;
    if (!batch::has_figures(o)) {
        lines.push_back("Not sized: " + std::string(o.problem.reason) +
                        (error_at.empty() ? "." : " at " + std::string(error_at) + "."));
        return lines;
    }
    const sizing::CaseOutcome& f = o;
    const std::string desired = show.temp(f.desired_f);
    // A case on the measured path quotes the measured temperature; any other quotes the computed
    // enclosure temperature.
    const std::string reached =
        f.path == sizing::TemperaturePath::measured ? show.temp(f.measured_f) : show.temp(f.enclosure_temp);
    if (!f.cooling) lines.push_back("No cooling is required: the enclosure stays at or below " + desired + ".");
    else lines.push_back("Cooling is required: the enclosure reaches " + reached + ", " + desired + " is wanted.");

    std::vector<std::string> hx;
    const auto& lines_hx = f.hx.evaluation.lines;
    // The index ties an evaluation line to its catalogue model, so both lists must keep the same
    // order. An empty slot is a model left out of the sentence.
    for (std::size_t m = 0; m < lines_hx.size(); ++m) {
        if (!lines_hx[m]) continue;
        const std::string count = figure_text(sizing::units_figure(lines_hx[m]->units));
        hx.push_back(count + " " + std::string(sizing::catalogue.heat_exchangers[m].model) + " (" +
                     show.temp(lines_hx[m]->temp) + ")");
    }
    if (!hx.empty()) lines.push_back("Heat exchanger, NEMA 12 kept: " + joined(hx) + " holds " + desired + ".");

    std::vector<std::string> fans;
    const auto& listed = f.fans.evaluation.listed;
    for (std::size_t k = 0; k < listed.size(); ++k)
        if (listed[k])
            fans.push_back(std::string(sizing::catalogue.fan_packages[k].model) + " (" + show.temp(*listed[k]) + ")");
    // air_flow is read without a test: it must be set whenever a package is listed.
    if (!fans.empty())
        lines.push_back("Fan package: " + joined(fans) + " holds " + desired + ", with " +
                        show(Quantity::air_flow, "CFM", figure_text(*f.fans.air_flow)) + " of air flow.");

    using V = sizing::AcStage::Verdict;
    // Only a listed heat exchanger makes the air conditioner an alternative ("if wanted instead");
    // a fan package does not change the wording.
    if (f.ac.verdict != V::not_reached && f.ac.verdict != V::stopped)
        lines.push_back(air_conditioner(f.ac, !hx.empty(), show));
    // An error can stand beside figures: the equipment lines above are kept and the reason is
    // added after them.
    if (batch::has_error(o))
        lines.push_back("The air conditioner, if wanted instead, cannot be sized: " + std::string(o.problem.reason) +
                        " at " + std::string(error_at) + ".");

    if (f.heater.asked && f.heater.outcome.result == sizing::HeaterResult::required)
        lines.push_back("Heater: " + figure_text(f.heater.outcome.watts) + " W.");
    if (f.heater.asked && f.heater.outcome.result == sizing::HeaterResult::not_required)
        lines.push_back("No heater is required.");
    return lines;
}

}  // namespace wasm
