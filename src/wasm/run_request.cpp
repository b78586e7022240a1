#include "wasm/run_request.hpp"

#include <array>

#include "batch/jsonl_writer.hpp"

namespace wasm {

namespace {

struct OptionRow {
    std::string_view name;
    std::array<std::string_view, 3> values;  // the accepted ones; the first is the default
    // Sets the request for values[i].
    void (*apply)(std::size_t i, RunRequest& request);
};

// As corv00-size's --json, --units (imperial another name for the screens'
// units; the report's figures with SI beside them in SI) and --report FILE.
constexpr std::array<OptionRow, 3> option_rows{{
    {"json",
     {"0", "1"},
     [](std::size_t i, RunRequest& r) { r.run.format = i ? batch::Format::json_lines : batch::Format::csv; }},
    {"units",
     {"screens", "si", "imperial"},
     [](std::size_t i, RunRequest& r) {
         r.run.units = i == 1 ? batch::Units::si : batch::Units::screens;
         r.report_options.si_beside = r.run.units == batch::Units::si;
     }},
    {"report", {"0", "1"}, [](std::size_t i, RunRequest& r) { r.report = i == 1; }},
}};

std::optional<std::string> apply_option(std::string_view name, std::string_view value, RunRequest& request) {
    for (const OptionRow& row : option_rows) {
        if (row.name != name) continue;
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            if (row.values[i].empty() || row.values[i] != value) continue;
            row.apply(i, request);
            return std::nullopt;
        }
        return "option '" + std::string(name) + "' cannot be '" + std::string(value) + "' in this build";
    }
    return "unknown option '" + std::string(name) + "'";
}

}  // namespace

std::optional<std::string> read_run_request(std::string_view text, RunRequest& request) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string_view name = line.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
        if (auto problem = apply_option(name, value, request)) return problem;
    }
    return std::nullopt;
}

std::string run_option_features() {
    std::string t = "{";
    for (const OptionRow& row : option_rows) {
        if (t.size() > 1) t += ',';
        batch::append_json_string(row.name, t);
        t += ":[";
        bool first = true;
        for (std::string_view v : row.values) {
            if (v.empty()) continue;
            if (!first) t += ',';
            first = false;
            batch::append_json_string(v, t);
        }
        t += ']';
    }
    return t + "}";
}

}  // namespace wasm
