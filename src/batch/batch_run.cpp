#include "batch/batch_run.hpp"

#include <cstring>

#include "batch/case_answers.hpp"
#include "batch/case_observer.hpp"
#include "batch/case_sizing.hpp"
#include "batch/csv_reader.hpp"
#include "batch/csv_writer.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"

namespace batch {

namespace {

constexpr std::size_t flush_at = 1 << 16;

RunResult usage(std::string message) {
    RunResult r;
    r.status = RunResult::Status::usage_error;
    r.message = std::move(message);
    return r;
}

std::string read_error(const CsvReader& reader) {
    return std::string("cannot read the input: ") + std::strerror(reader.read_errno());
}

}  // namespace

RunResult run_batch(ByteSource& in, ByteSink& out, const RunOptions& options) {
    const Format format = options.format;
    CsvReader reader(in);
    CsvRecord record;
    if (!reader.next(record)) {
        if (reader.read_failed()) return usage(read_error(reader));
        return usage("no header line: the input is empty");
    }
    HeaderMap map;
    if (auto problem = map_header(record, map)) return usage(*problem);

    RunResult result;
    std::string buf;
    buf.reserve(flush_at + 4096);
    if (format == Format::csv && options.rows) append_csv_header(buf);

    CaseAnswers answers;
    OutputRow row;
    while (reader.next(record)) {
        read_case_row(record, map, answers);
        const CaseOutcome outcome = size_case(answers);
        fill_row(record.line, answers, outcome, row);
        // The screens' own figures, before anything the output changes.
        if (options.observer) options.observer->add({record, map, answers, outcome, row});
        if (options.rows && format == Format::csv) append_csv_row(row, buf);
        else if (options.rows) append_json_row(row, buf);
        ++result.cases;
        if (outcome.failure) ++result.not_sized;
        if (buf.size() >= flush_at) {
            if (!out.write(buf)) return usage(std::string("cannot write the output: ") + std::strerror(out.error()));
            buf.clear();
        }
    }
    if (!out.write(buf)) return usage(std::string("cannot write the output: ") + std::strerror(out.error()));
    if (reader.read_failed()) return usage(read_error(reader));
    if (result.not_sized > 0) result.status = RunResult::Status::some_not_sized;
    return result;
}

std::string run_messages(const RunResult& r, std::string_view program) {
    const std::string lead = std::string(program) + ": ";
    std::string t;
    if (!r.message.empty()) t += lead + r.message + "\n";
    if (r.status == RunResult::Status::some_not_sized)
        t += lead + std::to_string(r.not_sized) + " of " + std::to_string(r.cases) + " cases could not be sized\n";
    return t;
}

}  // namespace batch
