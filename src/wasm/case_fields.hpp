// One case's fields from JavaScript ({"height": "36", "ambient_c": "35",
// ...}) as the header and the record of a one-case file, mapped as the batch
// maps a header: the same reading, the same refusals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"
#include "wasm/json_request.hpp"
#include "wasm/result_json.hpp"

namespace wasm {

struct CaseFields {
    batch::CsvRecord header, record;  // views into the texts below
    batch::HeaderMap map;
    std::vector<std::string> names, values;
};

// fields: an object of input column names (or their SI names) to texts; a
// null is a field not given. A problem (where: fields) for a name that is no
// input column, a value that is no text, or a header the batch would refuse.
std::optional<Problem> read_case_fields(const JsonValue& fields, CaseFields& out);

}  // namespace wasm
