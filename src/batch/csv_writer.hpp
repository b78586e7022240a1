// Output as CSV: a header of the column names, then one record per case.
#pragma once

#include <string>

#include "batch/output_row.hpp"

namespace batch {

void append_csv_header(std::string& out);
void append_csv_row(const OutputRow& row, std::string& out);

}  // namespace batch
