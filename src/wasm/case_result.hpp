// One case for the page: the batch's row for it, every field the entry
// would refuse with the entry's message, and the decision in words.
#pragma once

#include <string>
#include <string_view>

#include "batch/run_options.hpp"

namespace wasm {

enum class CasePart { figures, screen };

// csv holds a header and one record, as corv00-size would read them. The
// result is one JSON object. For the figures: "row" (the JSON Lines row's
// keys, each with the CSV field's text), "refused" (input column, as the
// header names it, to message), "decision" (lines of words) and
// "chart" (the report's SVG of the case, null where it has none); for
// the screen: "screen", the terminal program's result screen (see
// case_screen.hpp), null where the case is not sized. "problem" instead when
// the header or the record cannot be read at all. Of the options the units
// matter (the row and the words in SI), and strict.
std::string case_result_json(std::string_view csv, const batch::RunOptions& options, CasePart part);

// {"problem": message}.
std::string problem_json(std::string_view message);

}  // namespace wasm
