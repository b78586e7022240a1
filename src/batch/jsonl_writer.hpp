// Output as JSON Lines: one object per case, keyed by the column names. The
// line is a number; every other value is the column's text as a string, or
// null where the CSV column is empty. Bytes that are not UTF-8 (a name can
// hold anything) become U+FFFD.
#pragma once

#include <string>

#include "batch/output_row.hpp"

namespace batch {

void append_json_row(const OutputRow& row, std::string& out);

// t as a JSON string, quotes included, with the same rule for bytes that are
// not UTF-8.
void append_json_string(std::string_view t, std::string& out);

}  // namespace batch
