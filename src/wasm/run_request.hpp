// The options of one call from JavaScript, read into the batch's RunOptions.
// They come as lines "name=value"; each name is one row of a table, so an
// option the batch gains is one more row here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/run_options.hpp"

namespace wasm {

// Reads every line of text into options; on a name or value it does not
// know, the message corv00-size would give for it.
std::optional<std::string> read_run_options(std::string_view text, batch::RunOptions& options);

// The options this build understands and the values each takes, as JSON,
// for a page to offer only those.
std::string run_option_features();

}  // namespace wasm
