// Output as JSON Lines: one object per case, keyed by the column names.
// Figures, counts and the line are JSON numbers (the screens' text .5 is
// 0.5), every other value a string; where the CSV field is empty, null.
// Text is UTF-8 by the time it gets here; any byte that is not still
// becomes U+FFFD.
#pragma once

#include <string>

#include "batch/output_layout.hpp"
#include "batch/output_row.hpp"

namespace batch {

void append_json_row(const OutputLayout& layout, const OutputRow& row, std::string& out);

// t as a JSON string, quotes included.
void append_json_string(std::string_view t, std::string& out);

}  // namespace batch
