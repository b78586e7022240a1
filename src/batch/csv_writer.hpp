// Output as CSV: a header of the column names, then one record per case,
// with the layout's separator and decimal mark.
#pragma once

#include <string>

#include "batch/output_layout.hpp"
#include "batch/output_row.hpp"

namespace batch {

void append_csv_header(const OutputLayout& layout, std::string& out);
void append_csv_row(const OutputLayout& layout, const OutputRow& row, std::string& out);

}  // namespace batch
