// The options of one call from JavaScript: the batch's RunOptions and what
// corv00-size's command line adds to them (the report). They come as lines
// "name=value"; each name is one row of a table, so an option the batch
// gains is one more row here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/run_options.hpp"
#include "report/html_report.hpp"

namespace wasm {

struct RunRequest {
    batch::RunOptions run;
    // The HTML report too, as corv00-size --report FILE writes it beside the rows.
    bool report = false;
    report::ReportOptions report_options;
};

// Reads every line of text into request; on a name or value it does not
// know, the message corv00-size would give for it.
std::optional<std::string> read_run_request(std::string_view text, RunRequest& request);

// The options this build understands and the values each takes, as JSON,
// for a page to offer only those.
std::string run_option_features();

}  // namespace wasm
