// corv00-size's batch on hostile input: the fuzz bytes are the whole CSV
// file. Checks: the run returns (no crash, no hang), a usage error writes
// nothing, and in JSON Lines every case is exactly one output line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "batch/batch_run.hpp"

using namespace batch;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (Format f : {Format::csv, Format::json_lines}) {
        StringSource in(text);
        StringSink out;
        RunOptions options;
        options.format = f;
        // The SI figures on the JSON pass, so both ways of writing are met.
        if (f == Format::json_lines) options.units = Units::si;
        const RunResult r = run_batch(in, out, options);
        if (r.status == RunResult::Status::failed && !out.text.empty()) std::abort();
        if (r.status != RunResult::Status::failed &&
            (r.not_sized > 0) != (r.status == RunResult::Status::some_not_sized))
            std::abort();
        if (f == Format::json_lines) {
            long lines = 0;
            for (char c : out.text) lines += c == '\n';
            if (lines != r.cases) std::abort();
        }
    }
    return 0;
}
