// The text of --describe: every input and output column with its unit and
// meaning, from the column tables.
#pragma once

#include <string>

namespace batch {

std::string describe_text();

// The same as one JSON object, for tools: {"input": [...], "output": [...]},
// each column with its name, unit, type and meaning, and its SI form.
std::string describe_json();

}  // namespace batch
