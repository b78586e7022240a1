// One call's options from JavaScript: corv00-size's command-line arguments,
// read by the command's own table, and what the module adds to them.
#pragma once

#include <optional>

#include "batch/command_line.hpp"
#include "report/html_report.hpp"
#include "wasm/json_request.hpp"
#include "wasm/result_json.hpp"

namespace wasm {

inline constexpr std::string_view program = "corv00-size";

struct RunRequest {
    batch::RunOptions run;
    // The HTML report too, as corv00-size --report FILE writes it beside the rows.
    bool report = false;
    report::ReportOptions report_options;
    // The input is UTF-8 already: the page decoded it as the command would.
    bool decoded = false;
    // sizeCase: the report's SVG chart as well as the chart data (a page
    // that draws the data leaves it out for a key's sake).
    bool chart = true;
};

// From {"args": [...], "report": bool, "decoded": bool, "mark": bool, "chart": bool}; every
// key optional. mark: the input decoded had a byte-order mark or was not UTF-8.
std::optional<Problem> read_run_request(const JsonValue& request, RunRequest& out);

}  // namespace wasm
