/*
 * Turns a row's answers into the replies a sizing run asks for, and ties a problem back to its
 * column. size_case starts a fresh run and hands it a RowAnswers, which is called with one
 * question at a time and looks up the matching field. A refusal found while reading the row is
 * passed on only when its question is asked, so a bad field that no question reaches does not stop
 * the case.
 */
#include "batch/case_sizing.hpp"

#include "batch/fault_figures.hpp"
#include "sizing/case_run.hpp"

namespace batch {

namespace {

using sizing::Answer;
using sizing::Question;

Answer number(const NumberAnswer& a) {
    return a.refused.empty() ? Answer::of_number(a.value) : Answer::refusal(a.refused);
}

Answer letter(const LetterAnswer& a) {
    if (!a.refused.empty()) return Answer::refusal(a.refused);
    return Answer::of_text(a.letter == 0 ? std::string_view{} : std::string_view(&a.letter, 1));
}

// The input column of each question's answer.
In column_of(Question q) {
    switch (q) {
        case Question::height: return In::height;
        case Question::width: return In::width;
        case Question::depth: return In::depth;
        // Both questions are answered from the one field of face codes, so a problem with either
        // names the same column.
        case Question::surfaces:
        case Question::cover_code: return In::covered;
        case Question::ambient: return In::ambient;
        case Question::desired: return In::desired;
        case Question::measured: return In::measured;
        case Question::watts: return In::watts;
        case Question::nema: return In::nema;
        case Question::min_ambient: return In::min_ambient;
        case Question::after_heat_exchangers:
        case Question::heater: break;
    }
    return In::heater;
}

}  // namespace

// Stateful for cover codes only: each cover_code question moves code on by one, so one RowAnswers
// serves a single case.
Answer RowAnswers::operator()(Question q) {
    switch (q) {
        case Question::height: return number(a.height);
        case Question::width: return number(a.width);
        case Question::depth: return number(a.depth);
        case Question::surfaces:
            if (!a.covered.refused.empty()) return Answer::refusal(a.covered.refused);
            return Answer::of_text(sizing::letter_for(sizing::surfaces_answers, a.covered.codes[0] == 0
                                                                                    ? sizing::Surfaces::all_free
                                                                                    : sizing::Surfaces::some_covered));
        case Question::cover_code: {
            // Six codes fill the array with no closing 0. The seventh question gets the empty text
            // here and code stays at 6, so the array is not read past its end. With two codes, the
            // third question meets a 0 and gets the empty text below.
            if (code == a.covered.codes.size()) return Answer::of_text("");
            // A reference, so that the view made from it points into the row's answers and not at
            // a local that ends with this call.
            const char& c = a.covered.codes[code++];
            return Answer::of_text(c == 0 ? std::string_view("") : std::string_view(&c, 1));
        }
        case Question::ambient: return number(a.ambient);
        case Question::desired: return number(a.desired);
        case Question::measured: return number(a.measured);
        case Question::watts: return number(a.watts);
        case Question::nema: return letter(a.nema);
        case Question::heater: return letter(a.heater);
        case Question::min_ambient: return a.min_ambient_given ? number(a.min_ambient) : Answer::of_text({});
        case Question::after_heat_exchangers: break;  // the core answers it unattended
    }
    return Answer::of_text({});
}

std::optional<In> answer_column(Question q) {
    // column_of has to return something and would give the heater's column for this question, so
    // it is turned away first.
    if (q == Question::after_heat_exchangers) return std::nullopt;
    return column_of(q);
}

const sizing::CaseOutcome& size_case(const CaseAnswers& a, std::optional<sizing::CaseRun>& run) {
    sizing::CaseRun& r = run.emplace(sizing::Attendance::unattended);
    // Must come before any answer is used: read_case_row returns early on such a row, and a reused
    // CaseAnswers then still holds the previous row's numbers and letters.
    if (!a.row_problem.empty()) {
        r.stop_unread(a.row_problem);
        return r.outcome();
    }
    return sizing::run_unattended(r, RowAnswers{a});
}

sizing::CaseOutcome size_case(const CaseAnswers& a) {
    // The run ends with this function, so the outcome is returned by value, copied out before the
    // run is destroyed.
    std::optional<sizing::CaseRun> run;
    return size_case(a, run);
}

std::string_view problem_column(const sizing::Problem& p) {
    switch (p.kind) {
        case sizing::Problem::Kind::answer: return column_name(column_of(p.question));
        case sizing::Problem::Kind::figure: return figure_column(p.figure);
        case sizing::Problem::Kind::none:
        case sizing::Problem::Kind::unread: break;
    }
    return {};
}

}  // namespace batch
