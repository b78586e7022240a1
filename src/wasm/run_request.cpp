#include "wasm/run_request.hpp"

#include <emscripten/html5.h>

#include <string>
#include <vector>

namespace wasm {

namespace {

Problem options_problem(std::string message) {
    return {Where::options, message, batch::usage_message(program, message)};
}

// Today in UTC as YYYY-MM-DD, by the civil calendar's arithmetic: the C
// library's time zones and strftime would weigh far more in the module.
std::string today() {
    // The browser's clock (Date.now), the lightest way in.
    const long long z = static_cast<long long>(emscripten_date_now() / 86'400'000.0) + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    const auto digits = [](long long v, int n) {
        std::string t(static_cast<std::size_t>(n), '0');
        for (int i = n - 1; i >= 0 && v > 0; --i, v /= 10)
            t[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        return t;
    };
    return digits(y, 4) + "-" + digits(m, 2) + "-" + digits(d, 2);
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
    // The first page as corv00-size's reading standard input names it. The
    // date is the caller's --date (sizing.mjs gives the local day, as the
    // command's), else the day here.
    const batch::ReportFields& f = line.report_fields;
    out.report_options.fields = {f.project, f.customer, f.prepared_by, f.revision, f.date, {"-"}};
    if (f.date.empty()) out.report_options.fields.date = today();
    if (auto p = flag(request, "report", out.report)) return p;
    if (auto p = flag(request, "decoded", out.decoded)) return p;
    if (auto p = flag(request, "mark", out.run.decoded_input_marked)) return p;
    if (auto p = flag(request, "chart", out.chart)) return p;
    // Decoded by the caller: no second decoding here.
    if (out.decoded) out.run.encoding.clear();
    return std::nullopt;
}

}  // namespace wasm
