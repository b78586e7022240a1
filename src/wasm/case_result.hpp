// One case for the page: the batch's row for it, every field the entry
// would refuse with the entry's message, and the decision in words.
#pragma once

#include <string>
#include <string_view>

#include "batch/run_options.hpp"

namespace wasm {

// csv holds a header and one record, as corv00-size would read them. The
// result is one JSON object: "row" (the JSON Lines row), "refused" (input
// column to message), "decision" (lines of words), or "problem" when the
// header or the record cannot be read at all. Of the options only the ones
// that change a single case's figures matter; today none do.
std::string case_result_json(std::string_view csv, const batch::RunOptions& options);

// {"problem": message}.
std::string problem_json(std::string_view message);

}  // namespace wasm
