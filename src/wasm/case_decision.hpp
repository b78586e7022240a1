// What a sized case comes to, in a few lines of words for a reader who does
// not know the screens: which equipment is enough, the air conditioner and
// the heater. The figures are the screens' number text.
#pragma once

#include <string>
#include <vector>

#include "batch/case_sizing.hpp"

namespace wasm {

std::vector<std::string> case_decision(const batch::CaseOutcome& o);

}  // namespace wasm
