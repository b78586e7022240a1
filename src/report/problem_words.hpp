// Why a case could not be sized, in a reader's words: which input could not
// be used (with its column, as the file heads it) and why, or which figure could not be worked out. The report and
// the page's module say it alike (outcome_words).
#pragma once

#include <string>

#include "batch/case_observer.hpp"
#include "sizing/case_outcome.hpp"

namespace report {

// Plain text, not yet escaped; empty when nothing stopped the case.
// An input is named with its column as the file heads it (given_as:
// height_mm for a height given in millimetres; empty: the plain name).
std::string problem_sentence(const sizing::CaseOutcome& o, std::string_view given_as = {});

// The refused input's column as the case's file heads it; empty for any
// other problem.
std::string_view problem_column_as_given(const batch::SizedCase& c);

}  // namespace report
