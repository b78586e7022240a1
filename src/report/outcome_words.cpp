/*
 * Puts a finished CaseOutcome into sentences, notes and short summary texts; it decides nothing
 * about the sizing itself. outcome_words() stops early for a case that was not sized. Otherwise
 * equipment() writes the cooling decision and its reason, then heater() adds to the same
 * OutcomeWords, so the two must run in that order. Figures with a convertible unit go through
 * Show, which keeps one unit system throughout a case. The helpers read stages of the outcome that
 * are filled in only for certain decisions, so each must be called only for the decision it
 * describes.
 */
#include "report/outcome_words.hpp"

#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_row.hpp"
#include "report/problem_words.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

using batch::figure_text;
using numeric::Single;
using numeric::Whole;
using sizing::CaseOutcome;
using sizing::catalogue;
using K = sizing::Chosen::Kind;

// A figure with its unit, in the screens' units or in SI.
// Figures with the document's unit spellings (report/si_units), in the
// screens' units or SI, so a sentence reads as the tables beside it.
struct Show {
    // Set once per outcome, so the figures of one case cannot mix the two systems.
    batch::Units units;
    std::string in(std::string_view unit, const std::string& text) const {
        return figure_in_units(unit, text, units == batch::Units::si);
    }
    std::string temp(Single v) const { return in("F", figure_text(v)); }
    std::string temp(Whole v) const { return in("F", figure_text(v)); }
    std::string cooling(Single v) const { return in("BTU/hr", figure_text(v)); }
    std::string flow(Whole v) const { return in("CFM", figure_text(v)); }
    // Watts are the same in both systems, so this one skips the conversion.
    std::string watts(Single v) const { return figure_text(v) + " W"; }
};

std::string_view hx_model(std::size_t m) { return catalogue.heat_exchangers[m].model; }
std::string_view fan_model(std::size_t k) { return catalogue.fan_packages[k].model; }

// Needs an outcome whose air conditioner stage was sized. The text starts in lower case because
// equipment() joins it to a clause with a semicolon.
std::string ac_sentence(const CaseOutcome& o, const Show& show) {
    const std::string capacity = show.cooling(o.ac.sizing.ac_btuh);
    if (o.chosen.kind == K::several_air_conditioners)
        return "an air-conditioning capacity of " + capacity +
               " is needed, more than any one air conditioner of the catalogue gives.";
    return "an air conditioner of " + capacity + ", " + std::string(o.ac.designation) + ", is needed.";
}

// Second half of a sentence: it opens with "and" and brings the final full stop, while
// not_enough_clause() supplies the start. A value of beyond other than desired_below_limit is
// worded as an ambient that is too high.
std::string limit_sentence(const CaseOutcome& o, const Show& show) {
    if (o.beyond == sizing::Beyond::desired_below_limit)
        return "and an air conditioner cannot hold it either: air conditioners work down to " +
               show.temp(catalogue.ac_lowest_desired) + " inside, and " + show.temp(o.desired_f) + " is wanted.";
    return "and an air conditioner cannot take it either: air conditioners work up to an ambient of " +
           show.temp(catalogue.ac_highest_ambient) + ", and this one is " + show.temp(o.ambient_f) + ".";
}

// Why the heat exchangers or fan packages of the case's road are not enough.
std::string not_enough_clause(const CaseOutcome& o, const Show& show) {
    const std::string wanted = show.temp(o.desired_f);
    // The heat exchanger stage is asked first, so the fan wording is used only for a case that did
    // not reach it. The last entry stands for the largest model, which relies on the catalogue
    // running from small to large.
    if (o.hx.reached) {
        const std::size_t last = o.hx.temps.size() - 1;
        return "Even two " + std::string(hx_model(last)) + " heat exchangers leave the enclosure at " +
               show.temp(o.hx.temps[last][1]) + ", above the " + wanted + " wanted";
    }
    if (o.fans.short_of == sizing::FanStage::Short::largest_not_enough) {
        const std::size_t last = o.fans.temps.size() - 1;
        return "No fan package is enough: even the " + std::string(fan_model(last)) + " leaves the enclosure at " +
               show.temp(o.fans.temps[last]) + ", above the " + wanted + " wanted";
    }
    // What is left is a case where the wanted temperature is out of reach for outside air, so the
    // ambient is quoted and not a package's result. No full stop here: the caller goes on with a
    // comma or a semicolon.
    return "No fan package is enough: fans cannot bring the enclosure below the " + show.temp(o.ambient_f) +
           " ambient, and " + wanted + " is wanted";
}

// The chosen index must have an entry in evaluation.lines, because it is read without a check.
void heat_exchanger(const CaseOutcome& o, const Show& show, OutcomeWords& w) {
    const std::size_t m = o.chosen.index;
    const bool two = o.chosen.units == sizing::HxUnits::two;
    const std::string wanted = show.temp(o.desired_f);
    const std::string name(hx_model(m));
    const auto& lines = o.hx.evaluation.lines;
    w.sentences.push_back((two ? "Two " + name + " heat exchangers hold" : "One " + name + " heat exchanger holds") +
                          std::string(" the enclosure at ") + show.temp(lines[m]->temp) + ", at or below the " +
                          wanted + " wanted.");
    // Shows why nothing smaller was taken. For index 2 with two units, it gives the one-unit
    // temperature of model 2, then both temperatures of model 1. For index 0 with one unit there
    // is nothing smaller to compare, so it says that it is the smallest model.
    std::string why;
    if (two) why = "One unit gives " + show.temp(o.hx.temps[m][0]) + ". ";
    if (m > 0)
        why += "The next model down, the " + std::string(hx_model(m - 1)) + ", gives " +
               show.temp(o.hx.temps[m - 1][0]) + " with one unit and " + show.temp(o.hx.temps[m - 1][1]) + " with two.";
    else if (!two) why += "It is the smallest model.";
    w.sentences.push_back(why);
    // Larger models that also hold the temperature, starting after the chosen one. An empty entry
    // in lines is skipped, and the sentence is left out if none remain.
    std::string also;
    for (std::size_t k = m + 1; k < lines.size(); ++k)
        if (lines[k])
            also += std::string(also.empty() ? "" : ", ") +
                    (lines[k]->units == sizing::HxUnits::two ? "two " : "one ") + std::string(hx_model(k)) + " (" +
                    show.temp(lines[k]->temp) + ")";
    if (!also.empty()) w.sentences.push_back("Also enough: " + also + ".");
    // With a heat exchanger chosen, a sized air conditioner is only an alternative, so it is
    // worded as one.
    if (o.ac.verdict == sizing::AcStage::Verdict::sized)
        w.sentences.push_back("No air conditioner is needed; one sized in its place would be " +
                              show.cooling(o.ac.sizing.ac_btuh) + ", " + std::string(o.ac.designation) + ".");
    if (o.optional_stop())
        w.sentences.push_back("An air conditioner in its place could not be sized. " + problem_sentence(o));
    w.chosen = (two ? "2 \u00D7 " : "1 \u00D7 ") + name;
}

// Needs both an air flow and a listed temperature for the chosen package, as both are read without
// a check.
void fan_package(const CaseOutcome& o, const Show& show, OutcomeWords& w) {
    const std::size_t k = o.chosen.index;
    const std::string wanted = show.temp(o.desired_f);
    const std::string name(fan_model(k));
    const auto& listed = o.fans.evaluation.listed;
    const std::string flow = show.flow(*o.fans.air_flow);
    w.sentences.push_back("The " + name + " fan package holds the enclosure at " + show.temp(*listed[k]) +
                          ", at or below the " + wanted + " wanted, with an air flow of " + flow + ".");
    // Compares with the package one step smaller, whose temperature comes from temps, since listed
    // may have no entry for one that is not enough.
    if (k > 0)
        w.sentences.push_back("The next size down, the " + std::string(fan_model(k - 1)) + ", gives " +
                              show.temp(o.fans.temps[k - 1]) + ", above the " + wanted + " wanted.");
    else w.sentences.push_back("It is the smallest package.");
    std::string also;
    for (std::size_t j = k + 1; j < listed.size(); ++j)
        if (listed[j])
            also +=
                std::string(also.empty() ? "" : ", ") + std::string(fan_model(j)) + " (" + show.temp(*listed[j]) + ")";
    if (!also.empty()) w.sentences.push_back("Also enough: " + also + ".");
    w.chosen = name + " (" + flow + ")";
}

void equipment(const CaseOutcome& o, const Show& show, OutcomeWords& w) {
    const std::string wanted = show.temp(o.desired_f);
    // Tested before the kind of equipment, because such a case has no equipment to name: the
    // summary gets the limit that was passed instead.
    if (o.status == sizing::CaseStatus::beyond_equipment) {
        w.sentences.push_back(not_enough_clause(o, show) + ", " + limit_sentence(o, show));
        w.chosen = o.beyond == sizing::Beyond::desired_below_limit
                       ? "none: below the " + show.temp(catalogue.ac_lowest_desired) + " limit of air conditioners"
                       : "none: above the " + show.temp(catalogue.ac_highest_ambient) + " ambient limit";
        return;
    }
    switch (o.chosen.kind) {
        case K::none:
            // On the measured path the enclosure temperature was an input, so the sentence quotes
            // the measurement and does not present it as a result.
            if (o.path == sizing::TemperaturePath::measured)
                w.sentences.push_back("No cooling is needed: the measured " + show.temp(o.measured_f) +
                                      " is at or below the " + wanted + " wanted.");
            else
                w.sentences.push_back("No cooling is needed: the enclosure reaches " + show.temp(o.enclosure_temp) +
                                      " by itself, at or below the " + wanted + " wanted.");
            w.chosen = "no cooling needed";
            return;
        case K::heat_exchanger: return heat_exchanger(o, show, w);
        case K::fan_package: return fan_package(o, show, w);
        // One air conditioner and several share the reason why the smaller equipment fails;
        // ac_sentence() words the difference.
        case K::air_conditioner:
        case K::several_air_conditioners:
            w.sentences.push_back(not_enough_clause(o, show) + "; " + ac_sentence(o, show));
            w.chosen = (o.chosen.kind == K::several_air_conditioners ? std::string("several air conditioners")
                                                                     : std::string(o.ac.designation)) +
                       " (" + show.cooling(o.ac.sizing.ac_btuh) + ")";
            return;
    }
}

// Runs after equipment(), since it appends to w.chosen: "no cooling needed" becomes "no cooling
// needed; heater 733 W". If no heater is required, only a sentence is added and the short text
// stays as it was.
void heater(const CaseOutcome& o, const Show& show, OutcomeWords& w) {
    if (!o.heater.asked) return;
    const std::string kind = o.heater.insulation == sizing::Insulation::insulated ? "insulated" : "uninsulated";
    // The ambient it is sized at: the minimum one where it was given, else
    // the one the cooling was sized at, and the words say which.
    const std::string at = o.heater.min_ambient
                               ? " at a minimum ambient of " + show.temp(o.heater.ambient_f) + "."
                               : " at an ambient of " + show.temp(o.heater.ambient_f) +
                                     ": no minimum ambient was given, so the heater is sized at the ambient given.";
    if (o.heater.outcome.result == sizing::HeaterResult::required) {
        const std::string watts = show.watts(o.heater.outcome.watts);
        w.sentences.push_back("A heater of " + watts + " keeps the " + kind + " enclosure at " +
                              show.temp(o.desired_f) + at);
        w.chosen += "; heater " + watts;
    } else {
        w.sentences.push_back("No heater is needed for the " + kind + " enclosure" + at);
    }
}

}  // namespace

// A case that was not sized returns with its status, one sentence and the short text; reached and
// notes stay empty. The stages read further down are not touched for it.
OutcomeWords outcome_words(const CaseOutcome& o, batch::Units units) {
    OutcomeWords w;
    w.status = sizing::status_words(o.status);
    const Show show{units};
    if (o.status == sizing::CaseStatus::not_sized) {
        // A case can be unsized without a recorded problem, and then a general sentence stands in
        // for the explanation.
        w.sentences.push_back(o.problem.kind == sizing::Problem::Kind::none ? "This case was not sized."
                                                                            : problem_sentence(o));
        w.chosen = "not sized";
        return w;
    }
    equipment(o, show, w);
    heater(o, show, w);
    // Shows whichever value was worked out: the heat load when the enclosure temperature was
    // measured, otherwise the temperature.
    w.reached = o.path == sizing::TemperaturePath::measured
                    ? show.watts(o.heat_watts) + " found from " + show.temp(o.measured_f)
                    : show.temp(o.enclosure_temp);
    if (o.hx.reached && o.hx.evaluation.verdict == sizing::Verdict::listed)
        w.notes.emplace_back(catalogue.hx_supply_note);
    if (!o.ac.limit_text.empty()) w.notes.emplace_back(o.ac.limit_text);
    // An optional air conditioner gets no supply note, as it is only an alternative to the
    // equipment chosen.
    if (o.ac.verdict == sizing::AcStage::Verdict::sized && !o.ac.optional)
        w.notes.emplace_back(catalogue.ac_supply_note);
    if (o.heater.asked && o.heater.outcome.result == sizing::HeaterResult::not_required)
        w.notes.emplace_back(catalogue.no_heater_text);
    return w;
}

}  // namespace report
