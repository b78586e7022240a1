// One case for the page: the batch's row for it, every field the entry
// would refuse with the entry's message, and the decision in words; or its
// result screen.
#pragma once

#include <string>
#include <string_view>

#include "batch/run_options.hpp"
#include "sizing/case_outcome.hpp"
#include "wasm/case_fields.hpp"

namespace wasm {

enum class CasePart { figures, screen };

// The value of sizeCase (part figures) or resultScreen (part screen), one
// JSON object. For the figures: "status" ({"kind": status_kind, "words":
// the core's status words}), "row" (the JSON Lines row's keys, each with the
// CSV field's text), "refused" (input column, as the fields name it, to
// message), the report's words ("decision": its sentences, "notes": the
// screens' notes, "chosen" and "reached": the summary's short forms) and
// "chart" (the report's SVG of the case, null where it has none). For the screen: the terminal program's result screen
// (see case_screen.hpp), null where the case is not sized. Of the options the units matter (the row and the words in
// SI) and the decimal comma.
// with_svg false leaves "chart" null, the report's SVG not drawn.
std::string case_value_json(const CaseFields& fields, const batch::RunOptions& options, CasePart part,
                            bool with_svg = true);

// The case status as the module names it: "sized", "beyond_equipment", "not_sized".
std::string_view status_kind(sizing::CaseStatus s);

}  // namespace wasm
