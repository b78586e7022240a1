// Why a case could not be sized, in a reader's words: which input could not
// be used, as the file gives it, and why, or which figure could not be
// worked out.
#pragma once

#include <string>

#include "batch/case_observer.hpp"

namespace report {

// Plain text, not yet escaped; empty when nothing stopped the case.
std::string problem_sentence(const batch::SizedCase& c);

}  // namespace report
