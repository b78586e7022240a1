// The report's method and assumptions, in words: how each figure comes
// about, what the products' figures are, where air conditioners stop, what
// NEMA 12 integrity means for the choice, and what is left out.
#pragma once

#include <string>

namespace report {

// In degrees F, or with si the limits and figures also in SI.
void append_method(bool si, std::string& out);

}  // namespace report
