// A case's fields for the other units, for a page whose units switch: each
// field that has an SI form, read as the batch reads it and written again
// under its name in the units asked for.
#pragma once

#include <string>
#include <string_view>

#include "batch/output_columns.hpp"

namespace wasm {

// csv holds a header and one record. The result is one JSON object from the
// new column name to its text: to SI the figure as --units si writes it
// (36 -> 914.4), to the screens' units the entry a person types for the SI
// value (914.4 -> 36). A field already in those units, empty, or that does
// not read as a number keeps its text. {"problem": message} where the header
// or the record cannot be read.
std::string fields_in_units_json(std::string_view csv, batch::Units units);

}  // namespace wasm
