// What a sized case comes to, in a few lines of words for a reader who does
// not know the screens: which equipment is enough, the air conditioner and
// the heater. The figures are the screens' number text, or in SI that text
// converted as corv00-size --units si converts it.
#pragma once

#include <string>
#include <vector>

#include "batch/case_sizing.hpp"
#include "batch/output_columns.hpp"

namespace wasm {

// error_at: where a case not sized stopped, as its row names it.
std::vector<std::string> case_decision(const sizing::CaseOutcome& o, batch::Units units, std::string_view error_at);

}  // namespace wasm
