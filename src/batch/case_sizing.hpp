// One case of a row, run by the sizing core's own case machine with the
// row's answers standing in for the keyboard: row in, case, outcome out.
// The core takes the A answer after the heat exchangers itself, so an air
// conditioner is sized wherever the screens can reach one; should that
// optional one stop, the other figures stand as the answer M leaves them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "batch/case_answers.hpp"
#include "sizing/case_outcome.hpp"
#include "sizing/case_run.hpp"

namespace batch {

sizing::CaseOutcome size_case(const CaseAnswers& a);
// The same on a run the caller keeps from row to row, started afresh in its
// place: the outcome stays in it, valid until the next case, and is not copied.
const sizing::CaseOutcome& size_case(const CaseAnswers& a, std::optional<sizing::CaseRun>& run);

// The row's answer to each question the case machine asks, in the order it
// asks them (each cover code once).
struct RowAnswers {
    const CaseAnswers& a;
    std::size_t code = 0;
    sizing::Answer operator()(sizing::Question q);
};

// The input column that answers a question; none for the one the core
// answers itself.
std::optional<In> answer_column(sizing::Question q);

// Whether the case counts as one that could not be sized: not sized, or
// its optional air conditioner stopped (the row then has an error beside
// its figures).
inline bool has_error(const sizing::CaseOutcome& o) { return o.problem.kind != sizing::Problem::Kind::none; }
// Whether the row's figures are written (all but a case not sized).
inline bool has_figures(const sizing::CaseOutcome& o) { return o.status != sizing::CaseStatus::not_sized; }

// The column a problem names in error_at: the input column of a refused
// answer, the output column of a figure that stopped; empty for a row that
// cannot be read (its column is the reader's).
std::string_view problem_column(const sizing::Problem& p);

}  // namespace batch
