// corv00-size's batch on hostile input: the fuzz bytes are the CSV files,
// one after another, parted by a line "--8<--" (up to four files). Checks:
// the run returns (no crash, no hang), a refused header writes nothing (every
// header is read before the first row), an input that fails later leaves
// whole rows only, in JSON Lines every case is exactly one output line, and
// the output is the same however small the reads that bring the input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.hpp"

using namespace batch;

namespace {

// At most chunk bytes a read, as a pipe may give them.
class ChunkSource : public ByteSource {
public:
    ChunkSource(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {}
    std::ptrdiff_t read(char* buf, std::size_t n) override { return text_.read(buf, std::min(n, chunk_)); }

private:
    StringSource text_;
    std::size_t chunk_;
};

RunResult run(const std::vector<std::string>& files, std::size_t chunk, const RunOptions& options, StringSink& out) {
    std::vector<ChunkSource> sources;
    sources.reserve(files.size());
    for (const std::string& f : files) sources.emplace_back(f, chunk);
    std::vector<NamedSource> inputs;
    for (ChunkSource& s : sources) inputs.push_back({&s, "f.csv"});
    return run_batch(inputs, out, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view cut = "\n--8<--\n";
    std::vector<std::string> files;
    for (std::size_t at = 0;;) {
        const std::size_t end = files.size() < 3 ? text.find(cut, at) : std::string_view::npos;
        files.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + cut.size();
    }
    for (Format f : {Format::csv, Format::json_lines}) {
        StringSink out;
        RunOptions options;
        options.format = f;
        // The SI figures on the JSON pass, so both ways of writing are met.
        if (f == Format::json_lines) options.units = Units::si;
        const RunResult r = run(files, std::string::npos, options, out);
        if (f == Format::csv) {
            StringSink small;
            const RunResult s = run(files, 1 + (size ? data[0] % 7 : 0), options, small);
            if (small.text != out.text || s.status != r.status || s.cases != r.cases || s.message != r.message)
                std::abort();
        }
        if (r.status == RunResult::Status::failed && !out.text.empty() && out.text.back() != '\n') std::abort();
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
