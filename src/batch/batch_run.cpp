#include "batch/batch_run.hpp"

#include <cstring>
#include <optional>

#include "batch/case_answers.hpp"
#include "batch/case_observer.hpp"
#include "batch/case_sizing.hpp"
#include "batch/csv_reader.hpp"
#include "batch/csv_writer.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_layout.hpp"
#include "batch/output_row.hpp"
#include "batch/text_encoding.hpp"

namespace batch {

namespace {

constexpr std::size_t flush_at = 1 << 16;
constexpr long progress_every = 4096;

// Before a read that would wait for the producer, the rows so far go out,
// so a slow writer's cases show as they are sized.
class FlushingSource : public ByteSource {
public:
    FlushingSource(ByteSource& in, std::function<bool()> flush) : in_(in), flush_(std::move(flush)) {}
    std::ptrdiff_t read(char* buf, std::size_t n) override {
        if (in_.would_block() && !flush_()) return 0;
        const std::ptrdiff_t k = in_.read(buf, n);
        if (k < 0) error_ = in_.error();
        return k;
    }

private:
    ByteSource& in_;
    std::function<bool()> flush_;
};

class Run {
public:
    Run(ByteSink& out, const RunOptions& o, bool several) : out_(out), options_(o), several_(several) {
        buf_.reserve(flush_at + 4096);
    }

    // False on an input that cannot be read or taken, or an output that cannot
    // be written (result.message says which).
    bool file(const NamedSource& input);
    bool flush() {
        if (buf_.empty() || write_failed_) return !write_failed_;
        if (!out_.write(buf_)) {
            write_failed_ = true;
            return false;
        }
        buf_.clear();
        return true;
    }
    bool write_error() {
        result.message = std::string("cannot write the output: ") + std::strerror(out_.error());
        return fail();
    }

    RunResult result;

private:
    bool fail() {
        result.status = RunResult::Status::failed;
        return false;
    }
    bool refuse(const std::string& name, std::string message) {
        result.message = (several_ ? name + ": " : "") + std::move(message);
        return fail();
    }
    bool start_output(const CsvReader& reader, const HeaderMap& map, const std::string& name);

    ByteSink& out_;
    const RunOptions& options_;
    bool several_;
    std::string buf_;
    bool write_failed_ = false;
    std::optional<OutputLayout> layout_;
    std::vector<std::string> first_carried_;
    FieldDecoder fields_;
    CsvRecord record_;
    CaseAnswers answers_;
    OutputRow row_;
};

bool Run::start_output(const CsvReader& reader, const HeaderMap& map, const std::string& name) {
    if (layout_) {
        if (map.carried_names != first_carried_)
            return refuse(name, "its columns besides the inputs are not those of the first file");
        return true;
    }
    first_carried_ = map.carried_names;
    layout_ = make_layout(options_.units, several_, map.carried_names);
    layout_->separator = reader.separator();
    layout_->decimal_comma = options_.decimal_comma == DecimalComma::yes ||
                             (options_.decimal_comma == DecimalComma::automatic && reader.separator() != ',');
    if (options_.format == Format::csv && options_.rows) append_csv_header(*layout_, buf_);
    return true;
}

bool Run::file(const NamedSource& input) {
    DecodingSource decoded(*input.source, options_.encoding);
    FlushingSource in(decoded, [this] { return flush(); });
    CsvReader reader(in, options_.separator);
    const auto read_error = [&] {
        if (!decoded.problem().empty()) return refuse(input.name, decoded.problem());
        // Named even when alone, as a file that cannot be opened is.
        const std::string what = several_ || input.name == "-" ? "the input" : "'" + input.name + "'";
        return refuse(input.name, "cannot read " + what + ": " + std::strerror(reader.read_errno()));
    };
    CsvRecord& record = record_;
    if (!reader.next(record)) {
        if (write_failed_) return write_error();
        if (reader.read_failed()) return read_error();
        return refuse(input.name, "no header line: the input is empty");
    }
    const bool guess = !decoded.converting();
    if (guess)
        for (std::size_t i = 0; i < record.count; ++i) fields_.fix(record.fields[i]);
    HeaderMap map;
    if (auto problem = map_header(record, options_.strict, map)) return refuse(input.name, *problem);
    if (!start_output(reader, map, input.name)) return false;
    reader.keep_whole(map.whole_fields());
    std::vector<std::size_t> whole = map.carried;
    if (const auto n = map[In::name]) whole.push_back(*n);
    const bool decimal_comma = layout_->decimal_comma;
    const bool csv = options_.format == Format::csv;
    row_.carried.resize(map.carried.size());
    row_.file = input.name;

    while (reader.next(record)) {
        // The fields written back; the others the screens' entry reads, and
        // it refuses any byte beyond ASCII in whatever encoding.
        if (guess)
            for (std::size_t i : whole)
                if (i < record.count) fields_.fix(record.fields[i]);
        read_case_row(record, map, decimal_comma, answers_);
        const sizing::CaseOutcome outcome = size_case(answers_);
        fill_row(record.line, answers_, outcome, row_);
        for (std::size_t k = 0; k < map.carried.size(); ++k) {
            const std::size_t i = map.carried[k];
            row_.carried[k].assign(i < record.count ? record.field(i) : std::string_view{});
        }
        // The screens' own figures, before anything the output changes.
        if (options_.observer) options_.observer->add({record, map, answers_, outcome, row_});
        if (has_error(outcome)) name_columns_as_given(map, row_);
        if (options_.units == Units::si) convert_to_si(row_);
        if (options_.rows && csv) append_csv_row(*layout_, row_, buf_);
        else if (options_.rows) append_json_row(*layout_, row_, buf_);
        ++result.cases;
        if (has_error(outcome)) ++result.not_sized;
        if (record.problem == CsvRecord::Problem::unterminated_quote) {
            result.quote_file = input.name;
            result.quote_line = record.quote_line;
            result.quote_lines_held = record.end_line - record.quote_line + 1;
        }
        if ((options_.flush_each_row || buf_.size() >= flush_at) && !flush()) return write_error();
        if (options_.progress && result.cases % progress_every == 0) options_.progress(result.cases);
    }
    if (write_failed_) return write_error();
    if (reader.read_failed()) return read_error();
    return true;
}

}  // namespace

RunResult run_batch(const std::vector<NamedSource>& inputs, ByteSink& out, const RunOptions& options) {
    Run run(out, options, inputs.size() > 1);
    for (const NamedSource& input : inputs) {
        if (!run.file(input)) {
            // What was sized before the error still goes out.
            run.flush();
            return run.result;
        }
    }
    if (!run.flush()) {
        run.write_error();
        return run.result;
    }
    if (run.result.not_sized > 0) run.result.status = RunResult::Status::some_not_sized;
    return run.result;
}

RunResult run_batch(ByteSource& in, ByteSink& out, const RunOptions& options) {
    return run_batch({NamedSource{&in, "-"}}, out, options);
}

std::string run_messages(const RunResult& r, std::string_view program, bool several_inputs) {
    const std::string lead = std::string(program) + ": ";
    std::string t;
    if (!r.message.empty()) t += lead + r.message + "\n";
    if (r.status == RunResult::Status::some_not_sized) {
        t += lead + std::to_string(r.not_sized) + " of " + std::to_string(r.cases) + " cases could not be sized";
        if (r.quote_line > 0)
            t += "; the quote opened on line " + std::to_string(r.quote_line) +
                 (several_inputs ? " of " + r.quote_file : std::string()) + " held " +
                 std::to_string(r.quote_lines_held) + " input lines, to the end of the input";
        t += '\n';
    }
    return t;
}

}  // namespace batch
