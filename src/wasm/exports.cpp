// The module's C interface for sizing.mjs. Texts go in as (pointer, size)
// in the module's memory; a result stays in one buffer until the next call,
// read back through result_data and result_size (the report through
// report_data and report_size).
#include <emscripten/emscripten.h>

#include <cstddef>
#include <ctime>
#include <string>

#include "batch/batch_run.hpp"
#include "batch/describe.hpp"
#include "batch/version.hpp"
#include "numeric/value.hpp"
#include "report/chart.hpp"
#include "report/html_report.hpp"
#include "wasm/case_result.hpp"
#include "wasm/field_units.hpp"
#include "wasm/run_request.hpp"

namespace {

constexpr std::string_view program = "corv00-size";

std::string output;
std::string message;
std::string report_text;  // empty: none written

// The browser has no x87: the software form, as NO87 would choose.
[[maybe_unused]] const bool software = (numeric::set_evaluator(numeric::Evaluator::software), true);

}  // namespace

extern "C" {

// Sizes every case of the CSV text as corv00-size would with the options
// (lines "name=value"); returns its exit status. The output is then the
// result, and its standard error's text is in the message. With the report
// asked for, the report is the file --report FILE would write: none after a
// failed run, as that file is not written then.
EMSCRIPTEN_KEEPALIVE int corv00_size_csv(const char* text, std::size_t size, const char* opts, std::size_t opts_size) {
    output.clear();
    report_text.clear();
    wasm::RunRequest request;
    if (auto problem = wasm::read_run_request({opts, opts_size}, request)) {
        message = std::string(program) + ": " + *problem + "\n";
        return static_cast<int>(batch::RunResult::Status::failed);
    }
    // The first page as corv00-size's reading standard input: its name and today.
    report::DocumentFields& fields = request.report_options.fields;
    fields.inputs = {"-"};
    if (fields.date.empty()) {
        const std::time_t now = std::time(nullptr);
        struct tm day {};
        ::localtime_r(&now, &day);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &day);
        fields.date = date;
    }
    report::HtmlReport report(request.report_options);
    if (request.report) request.run.observer = &report;
    batch::StringSource in{std::string(text, size)};
    batch::StringSink out;
    const batch::RunResult r = batch::run_batch(in, out, request.run);
    output = std::move(out.text);
    message = batch::run_messages(r, program, false);
    if (request.report && r.status != batch::RunResult::Status::failed) {
        batch::StringSink file;
        report.write(file);
        report_text = std::move(file.text);
    }
    return static_cast<int>(r.status);
}

// One case (a header and one record) as JSON: see case_result.hpp; with
// screen 0 the figures, 1 the screen. The options are read as for corv00_size_csv;
// an option refused gives {"problem": its message}.
EMSCRIPTEN_KEEPALIVE void corv00_size_case(const char* text, std::size_t size, const char* opts, std::size_t opts_size,
                                           int screen) {
    wasm::RunRequest request;
    if (auto problem = wasm::read_run_request({opts, opts_size}, request)) {
        output = wasm::problem_json(*problem);
        return;
    }
    output =
        wasm::case_result_json({text, size}, request.run, screen ? wasm::CasePart::screen : wasm::CasePart::figures);
}

// One case's fields (a header and one record) for the units, si 1 or 0: see
// field_units.hpp.
EMSCRIPTEN_KEEPALIVE void corv00_fields_in_units(const char* text, std::size_t size, int si) {
    output = wasm::fields_in_units_json({text, size}, si ? batch::Units::si : batch::Units::screens);
}

EMSCRIPTEN_KEEPALIVE void corv00_describe() { output = batch::describe_text(); }
EMSCRIPTEN_KEEPALIVE void corv00_version() { output = std::string(batch::version); }
EMSCRIPTEN_KEEPALIVE void corv00_features() { output = wasm::run_option_features(); }
// The stylesheet of sizeCase's charts: the report's, the chosen curve's
// width by class.
EMSCRIPTEN_KEEPALIVE void corv00_chart_style() {
    output.clear();
    report::append_chart_style(output, report::ChosenWidth::chosen_class);
}

EMSCRIPTEN_KEEPALIVE const char* corv00_result_data() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_result_size() { return output.size(); }
EMSCRIPTEN_KEEPALIVE const char* corv00_message_data() { return message.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_message_size() { return message.size(); }
EMSCRIPTEN_KEEPALIVE const char* corv00_report_data() { return report_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_report_size() { return report_text.size(); }

}  // extern "C"
