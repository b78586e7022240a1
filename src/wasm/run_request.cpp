#include "wasm/run_request.hpp"

#include <ctime>
#include <vector>

namespace wasm {

namespace {

Problem options_problem(std::string message) {
    return {Where::options, message, batch::usage_message(program, message)};
}

std::optional<Problem> flag(const JsonValue& request, std::string_view key, bool& out) {
    const JsonValue* v = request.find(key);
    if (!v || v->kind == JsonValue::Kind::null) return std::nullopt;
    if (v->kind != JsonValue::Kind::boolean) return options_problem(std::string(key) + " takes true or false");
    out = v->boolean;
    return std::nullopt;
}

}  // namespace

std::optional<Problem> read_run_request(const JsonValue& request, RunRequest& out) {
    if (request.kind != JsonValue::Kind::object) return options_problem("the options are no object");
    std::vector<std::string_view> args;
    if (const JsonValue* a = request.find("args")) {
        if (a->kind != JsonValue::Kind::array) return options_problem("args is no list of texts");
        for (const JsonValue& item : a->items) {
            if (item.kind != JsonValue::Kind::string) return options_problem("args is no list of texts");
            args.push_back(item.text);
        }
    }
    batch::CommandLine line;
    if (auto problem = batch::read_command_line(args, line)) return options_problem(*problem);
    if (line.action != batch::CommandLine::Action::size)
        return options_problem("--help, --version and --describe are the module's describe() and version here");
    if (!line.paths.empty() || line.report) return options_problem("the module takes its input in the call, no file");
    out.run = line.run;
    out.report_options.si_beside = out.run.units == batch::Units::si;
    // The first page as corv00-size's reading standard input: its name, and
    // today unless --date gives another.
    const batch::ReportFields& f = line.report_fields;
    out.report_options.fields = {f.project, f.customer, f.prepared_by, f.revision, f.date, {"-"}};
    if (f.date.empty()) {
        const std::time_t now = std::time(nullptr);
        struct tm day {};
        ::localtime_r(&now, &day);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &day);
        out.report_options.fields.date = date;
    }
    if (auto p = flag(request, "report", out.report)) return p;
    if (auto p = flag(request, "decoded", out.decoded)) return p;
    if (auto p = flag(request, "mark", out.run.decoded_input_marked)) return p;
    // Decoded by the caller: no second decoding here.
    if (out.decoded) out.run.encoding.clear();
    return std::nullopt;
}

}  // namespace wasm
