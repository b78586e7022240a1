// A case's fields for the other units, for a page whose units switch: each
// field that has an SI form, read as the batch reads it and written again
// under its name in the units asked for.
#pragma once

#include <string>
#include <string_view>

#include "batch/output_columns.hpp"
#include "wasm/case_fields.hpp"

namespace wasm {

// The result is one JSON object from the new column name to its text: to SI
// the figure as --units si writes it
// (36 -> 914.4), to the screens' units the entry a person types for the SI
// value (914.4 -> 36). A field already in those units, empty, or that does
// not read as a number keeps its text.
std::string fields_in_units_json(const CaseFields& fields, batch::Units units);

}  // namespace wasm
