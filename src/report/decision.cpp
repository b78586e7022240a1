/*
 * Turns one sized case into the sentences, notes and short summary texts of a Decision. The choice
 * is settled first; equipment then writes the main sentences and sets the chosen text, and heater
 * adds its own part to both, so it has to run after equipment. Figures already in the output row
 * are quoted as they stand there, while limits, wanted temperatures and the temperatures of models
 * not chosen are formatted here from numbers.
 */
#include "report/decision.hpp"

#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "report/choice.hpp"
#include "report/problem_words.hpp"
#include "sizing/equipment_outcomes.hpp"
#include "sizing/heat_curves.hpp"

namespace report {

namespace {

using batch::figure_text;
using batch::Out;
using K = Choice::Kind;

// The notes the screens write under their figures.
constexpr std::string_view ac_supply_note = "FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG.";
constexpr std::string_view hx_supply_note = "FOR OTHER THAN 115 VAC, REFER TO CATALOG.";
constexpr std::string_view multiple_ac = "Multiple A/C are required";

std::string deg(std::string t) { return t + " F"; }

// Starts in lower case because it continues the clause of not_enough_clause after a semicolon. The
// model text also serves as a flag: when it equals multiple_ac it is no designation, and the
// sentence says that one unit cannot do it.
std::string ac_sentence(const batch::CaseFigures& f, const batch::OutputRow& row) {
    if (f.ac_model == multiple_ac)
        return "an air-conditioning capacity of " + row[Out::ac_btuh] +
               " BTU/hr is needed, more than any one air conditioner of the catalogue gives (" +
               std::string(multiple_ac) + ").";
    return "an air conditioner of " + row[Out::ac_btuh] + " BTU/hr, " + std::string(f.ac_model) + ", is needed.";
}

// To be called only when the air conditioner is outside its limits: any result but low_temp_limit
// gets the ambient wording. It begins with "and" since it follows not_enough_clause and a comma.
std::string limit_sentence(const batch::CaseFigures& f) {
    if (f.ac == batch::AcResult::low_temp_limit)
        return "and an air conditioner cannot hold it either: air conditioners work down to " +
               deg(figure_text(sizing::ac_lowest_desired)) + " inside, and " + deg(figure_text(f.desired_f)) +
               " is wanted.";
    return "and an air conditioner cannot take it either: air conditioners work up to an ambient of " +
           deg(figure_text(sizing::ac_highest_ambient)) + ", and this one is " + deg(figure_text(f.ambient_f)) + ".";
}

// Why the passive equipment of the case's road is not enough.
std::string not_enough_clause(const batch::SizedCase& c, const sizing::TemperaturesAtHeat& t) {
    // The clause has no closing stop, because each caller joins its own continuation to it. Any
    // family but heat_exchangers, none included, gets the fan wording.
    const batch::CaseFigures& f = c.outcome.figures;
    const std::string wanted = deg(figure_text(f.desired_f));
    if (family_of(c) == Family::heat_exchangers) {
        if (!t.hx) return "No heat exchanger is enough";
        // The first index is the model, with 3 the largest; the second is the number of units less
        // one, so [3][1] is two of the largest.
        return "Even two " + std::string(hx_name(3)) + " heat exchangers leave the enclosure at " +
               deg(figure_text((*t.hx)[3][1])) + ", above the " + wanted + " wanted";
    }
    // Package 2 is the last one, so its temperature speaks for all of them. If it gives 98 F and
    // 90 F is wanted, the sentence quotes 98 F.
    if (t.fan && (*t.fan)[2].to_double() > f.desired_f.to_double())
        return "No fan package is enough at " + deg(figure_text((*t.fan)[2])) + ": even the " +
               std::string(fan_name(2)) + " leaves the enclosure above the " + wanted + " wanted";
    // Reached when there are no fan temperatures or the last package's is not above the wanted
    // one; the reason given is then the ambient, which moving air cannot undercut.
    return "No fan package is enough: fans cannot bring the enclosure below the " + deg(figure_text(f.ambient_f)) +
           " ambient, and " + wanted + " is wanted";
}

// Appends to d.sentences and sets d.chosen, except for a case not sized, whose chosen text decide
// fills in. Models and packages are indexed from the smallest, so index - 1 is the next size down
// and exists only above 0.
void equipment(const batch::SizedCase& c, const Choice& ch, Decision& d) {
    const batch::CaseFigures& f = c.outcome.figures;
    const batch::OutputRow& row = c.row;
    const std::string wanted = deg(figure_text(f.desired_f));
    // Worked out afresh from the case's figures because the sentences also quote models that were
    // not enough. Its parts may be absent, so each use below tests for them first.
    const sizing::TemperaturesAtHeat t = sizing::temperatures_at_heat(core_case(f), f.heat_watts);
    switch (ch.kind) {
        case K::not_sized:
            // A case can be unsized without a recorded failure; the fixed sentence covers that.
            d.sentences.push_back(c.outcome.failure ? problem_sentence(c) : "This case was not sized.");
            return;
        case K::no_cooling:
            // The measured and the calculated temperature sit in different columns of the row, so
            // the text must follow the way the case was worked.
            if (f.measured)
                d.sentences.push_back("No cooling is needed: the measured " + deg(row[Out::measured]) +
                                      " is at or below the " + wanted + " wanted.");
            else
                d.sentences.push_back("No cooling is needed: the enclosure reaches " + deg(row[Out::enclosure_temp]) +
                                      " by itself, at or below the " + wanted + " wanted.");
            d.chosen = "no cooling needed";
            return;
        case K::heat_exchanger: {
            const std::string name(hx_name(ch.index));
            const std::string temp = deg(row[batch::hx_temp_column(ch.index)]);
            d.sentences.push_back(
                (ch.units == 2 ? "Two " + name + " heat exchangers hold" : "One " + name + " heat exchanger holds") +
                std::string(" the enclosure at ") + temp + ", at or below the " + wanted + " wanted.");
            // Explains why nothing smaller was chosen. For model 1 with two units it could read:
            // "One unit gives 97 F. The next model down, ..., gives 104 F with one unit and 99 F
            // with two." Model 0 has nothing below it, so with one unit it is called the smallest.
            std::string why;
            if (ch.units == 2 && t.hx) why = "One unit gives " + deg(figure_text((*t.hx)[ch.index][0])) + ". ";
            if (ch.index > 0 && t.hx)
                why += "The next model down, the " + std::string(hx_name(ch.index - 1)) + ", gives " +
                       deg(figure_text((*t.hx)[ch.index - 1][0])) + " with one unit and " +
                       deg(figure_text((*t.hx)[ch.index - 1][1])) + " with two.";
            else if (ch.units == 1) why += "It is the smallest model.";
            d.sentences.push_back(why);
            // Only larger models are listed, from index + 1 up, and only those that hold a result.
            // With model 1 chosen, models 2 and 3 may follow as "one ... (88 F), one ... (85 F)";
            // the comma is put before every entry but the first.
            std::string also;
            for (std::size_t m = ch.index + 1; m < f.hx.size(); ++m)
                if (f.hx[m])
                    also += std::string(also.empty() ? "" : ", ") +
                            (f.hx[m]->units.to_float() == 2.0f ? "two " : "one ") + std::string(hx_name(m)) + " (" +
                            deg(row[batch::hx_temp_column(m)]) + ")";
            if (!also.empty()) d.sentences.push_back("Also enough: " + also + ".");
            if (f.ac == batch::AcResult::sized)
                d.sentences.push_back("No air conditioner is needed; one sized in its place would be " +
                                      row[Out::ac_btuh] + " BTU/hr, " + std::string(f.ac_model) + ".");
            // A failure does not undo the choice: the heat exchanger stands, and the problem is
            // told as concerning the air conditioner alone.
            if (c.outcome.failure)
                d.sentences.push_back("An air conditioner in its place could not be sized. " + problem_sentence(c));
            d.chosen = (ch.units == 2 ? "2 \u00D7 " : "1 \u00D7 ") + name;
            return;
        }
        // The same pattern as for heat exchangers, but a package has a single temperature, so
        // there is no unit count to word.
        case K::fan_package: {
            const std::string name(fan_name(ch.index));
            d.sentences.push_back("The " + name + " fan package holds the enclosure at " +
                                  deg(row[batch::fan_temp_column(ch.index)]) + ", at or below the " + wanted +
                                  " wanted, with an air flow of " + row[Out::air_flow] + " CFM.");
            // Quotes the package just below the chosen one to show that it leaves the enclosure
            // too warm; package 0 has no such neighbour.
            if (ch.index > 0 && t.fan)
                d.sentences.push_back("The next size down, the " + std::string(fan_name(ch.index - 1)) + ", gives " +
                                      deg(figure_text((*t.fan)[ch.index - 1])) + ", above the " + wanted + " wanted.");
            else d.sentences.push_back("It is the smallest package.");
            std::string also;
            for (std::size_t k = ch.index + 1; k < f.fan.size(); ++k)
                if (f.fan[k])
                    also += std::string(also.empty() ? "" : ", ") + std::string(fan_name(k)) + " (" +
                            deg(row[batch::fan_temp_column(k)]) + ")";
            if (!also.empty()) d.sentences.push_back("Also enough: " + also + ".");
            // The air flow goes with the name since the summary table shows this text without the
            // sentences.
            d.chosen = name + " (" + row[Out::air_flow] + " CFM)";
            return;
        }
        case K::air_conditioner:
            d.sentences.push_back(not_enough_clause(c, t) + "; " + ac_sentence(f, row));
            // The full phrase of multiple_ac is too long for the column, so it is cut to give, for
            // example, "Multiple A/C (25000 BTU/hr)".
            d.chosen = (f.ac_model == multiple_ac ? std::string("Multiple A/C") : std::string(f.ac_model)) + " (" +
                       row[Out::ac_btuh] + " BTU/hr)";
            return;
        case K::outside_ac_limits:
            d.sentences.push_back(not_enough_clause(c, t) + ", " + limit_sentence(f));
            // The same test as in limit_sentence, so that the summary and the sentence name the
            // same limit.
            d.chosen =
                f.ac == batch::AcResult::low_temp_limit
                    ? "none: below the " + deg(figure_text(sizing::ac_lowest_desired)) + " limit of air conditioners"
                    : "none: above the " + deg(figure_text(sizing::ac_highest_ambient)) + " ambient limit";
            return;
    }
}

// Adds the heater's sentence to a decision already worded by equipment. Nothing is added when the
// heater was not asked for.
void heater(const batch::SizedCase& c, Decision& d) {
    const batch::CaseFigures& f = c.outcome.figures;
    if (f.heater == batch::HeaterResult::not_asked) return;
    const char h = c.answers.heater.letter;
    const std::string kind = (h == 'I' || h == 'i') ? "insulated" : "uninsulated";
    if (f.heater == batch::HeaterResult::required) {
        d.sentences.push_back("A heater of " + c.row[Out::heater_watts] + " W keeps the " + kind + " enclosure at " +
                              deg(figure_text(f.desired_f)) + " at a minimum ambient of " +
                              deg(figure_text(f.ambient_f)) + ".");
        // Appended, not assigned, to keep the cooling part: "no cooling needed; heater 400 W". A
        // heater that is not needed leaves the column as it was.
        d.chosen += "; heater " + c.row[Out::heater_watts] + " W";
    } else {
        d.sentences.push_back("No heater is needed for the " + kind + " enclosure at a minimum ambient of " +
                              deg(figure_text(f.ambient_f)) + ".");
    }
}

}  // namespace

Decision decide(const batch::SizedCase& c) {
    Decision d;
    const Choice ch = choice_of(c.outcome);
    equipment(c, ch, d);
    // Returns before the heater, the temperature column and the notes, so reached and notes stay
    // empty for such a case.
    if (ch.kind == K::not_sized) {
        d.chosen = "not sized";
        return d;
    }
    heater(c, d);
    const batch::CaseFigures& f = c.outcome.figures;
    const batch::OutputRow& row = c.row;
    // With a measured temperature the heat load is the result, as in "350 W found from 110 F";
    // otherwise the result is the enclosure temperature alone, as in "104 F".
    d.reached =
        f.measured ? row[Out::heat_watts] + " W found from " + deg(row[Out::measured]) : deg(row[Out::enclosure_temp]);
    if (f.hx[3]) d.notes.emplace_back(hx_supply_note);  // the largest model is listed whenever the list is
    if (!row[Out::ac_note].empty()) d.notes.push_back(row[Out::ac_note]);
    // Asks for the choice as well as the result: an air conditioner can also be sized as an
    // alternative to a heat exchanger, and its supply note would then be out of place.
    if (f.ac == batch::AcResult::sized && ch.kind == K::air_conditioner) d.notes.emplace_back(ac_supply_note);
    if (!row[Out::heater_note].empty()) d.notes.push_back(row[Out::heater_note]);
    return d;
}

}  // namespace report
