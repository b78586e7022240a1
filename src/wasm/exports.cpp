// The module's C interface for sizing.mjs. Texts go in as (pointer, size)
// in the module's memory; a result stays in one buffer until the next call,
// read back through result_data and result_size.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "batch/batch_run.hpp"
#include "batch/describe.hpp"
#include "batch/version.hpp"
#include "numeric/value.hpp"
#include "wasm/case_result.hpp"
#include "wasm/run_request.hpp"

namespace {

constexpr std::string_view program = "corv00-size";

std::string output;
std::string message;

// The browser has no x87: the software form, as NO87 would choose.
[[maybe_unused]] const bool software = (numeric::set_evaluator(numeric::Evaluator::software), true);

}  // namespace

extern "C" {

// Sizes every case of the CSV text as corv00-size would with the options
// (lines "name=value"); returns its exit status. The output is then the
// result, and its standard error's text is in the message.
EMSCRIPTEN_KEEPALIVE int corv00_size_csv(const char* text, std::size_t size, const char* opts, std::size_t opts_size) {
    output.clear();
    batch::RunOptions options;
    if (auto problem = wasm::read_run_options({opts, opts_size}, options)) {
        message = std::string(program) + ": " + *problem + "\n";
        return static_cast<int>(batch::RunResult::Status::usage_error);
    }
    batch::StringSource in{std::string(text, size)};
    batch::StringSink out;
    const batch::RunResult r = batch::run_batch(in, out, options);
    output = std::move(out.text);
    message = batch::run_messages(r, program);
    return static_cast<int>(r.status);
}

// One case (a header and one record) as JSON: see case_result.hpp; with
// screen 0 the figures, 1 the screen. The options are read as for corv00_size_csv;
// an option refused gives {"problem": its message}.
EMSCRIPTEN_KEEPALIVE void corv00_size_case(const char* text, std::size_t size, const char* opts, std::size_t opts_size,
                                           int screen) {
    batch::RunOptions options;
    if (auto problem = wasm::read_run_options({opts, opts_size}, options)) {
        output = wasm::problem_json(*problem);
        return;
    }
    output = wasm::case_result_json({text, size}, options, screen ? wasm::CasePart::screen : wasm::CasePart::figures);
}

EMSCRIPTEN_KEEPALIVE void corv00_describe() { output = batch::describe_text(); }
EMSCRIPTEN_KEEPALIVE void corv00_version() { output = std::string(batch::version); }
EMSCRIPTEN_KEEPALIVE void corv00_features() { output = wasm::run_option_features(); }

EMSCRIPTEN_KEEPALIVE const char* corv00_result_data() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_result_size() { return output.size(); }
EMSCRIPTEN_KEEPALIVE const char* corv00_message_data() { return message.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_message_size() { return message.size(); }

}  // extern "C"
