// A case's outcome in words a customer reads, written once for the report
// and the page's module: the decision with its why, the screens' notes and
// the short forms of the summary, in the screens' units or in SI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/output_columns.hpp"
#include "sizing/case_outcome.hpp"

namespace report {

struct OutcomeWords {
    std::vector<std::string> sentences;  // plain text, not yet escaped
    std::vector<std::string> notes;      // the screens' own notes, as they show them
    std::string chosen;                  // short: the summary's equipment column
    std::string reached;                 // short: the enclosure temperature or the heat load
    std::string_view status;             // sizing::status_words of the outcome
};

// units: the figures' unit system (F, in, sq ft, BTU/hr
// or C, mm, m2, W with corv00-size --units si's decimals).
OutcomeWords outcome_words(const sizing::CaseOutcome& o, batch::Units units);

}  // namespace report
