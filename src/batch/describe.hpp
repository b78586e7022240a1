// The text of --describe: every input and output column with its unit and
// meaning, from the column tables.
#pragma once

#include <string>

namespace batch {

std::string describe_text();

}  // namespace batch
