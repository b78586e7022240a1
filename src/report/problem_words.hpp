// Why a case could not be sized, in a reader's words: which input could not
// be used, by its label, and why, or which figure could not be worked out.
// The report and the page's module say it alike (outcome_words).
#pragma once

#include <string>

#include "sizing/case_outcome.hpp"

namespace report {

// Plain text, not yet escaped; empty when nothing stopped the case. No
// column name: the reader knows the input by its label.
std::string problem_sentence(const sizing::CaseOutcome& o);

}  // namespace report
