#include "batch/batch_run.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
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
#include "batch/row_pool.hpp"
#include "batch/text_encoding.hpp"

namespace batch {

namespace {

constexpr std::size_t flush_at = 1 << 16;
constexpr long progress_every = 4096;
// Rows per chunk handed to a worker, and chunks in flight per worker: enough
// to keep every worker busy while the reader and writer keep pace.
constexpr std::size_t chunk_rows = 1024;
constexpr std::size_t chunks_per_worker = 2;
// The browser's module sizes on one thread, and holds no thread code.
#ifdef __EMSCRIPTEN__
constexpr bool can_thread = false;
#else
constexpr bool can_thread = true;
#endif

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

// One input, read as it would be alone: its own encoding, separator and
// decimal mark; held from its header to its last row.
struct OpenInput {
    OpenInput(const NamedSource& input, const RunOptions& o, std::function<bool()> flush)
        : name(input.name),
          decoded(*input.source, o.encoding),
          in(decoded, std::move(flush)),
          reader(in, o.separator) {}

    std::string name;
    DecodingSource decoded;
    FlushingSource in;
    CsvReader reader;
    HeaderMap map;
    bool decimal_comma = false;
    bool guess = false;        // fields not UTF-8 are read as Windows-1252
    bool header_1252 = false;  // and the header held one
};

class Run {
public:
    Run(ByteSink& out, const RunOptions& o, bool several) : out_(out), options_(o), several_(several) {
        buf_.reserve(flush_at + 4096);
        // The observer is handed each case as it is sized, and a row read
        // as it comes wants no chunk to wait for: both on this thread.
        const std::size_t jobs =
            o.jobs > 0 ? o.jobs : std::min<std::size_t>(std::thread::hardware_concurrency(), auto_jobs);
        if (can_thread && jobs > 1 && !o.observer && !o.flush_each_row) {
            states_.resize(jobs);
            pool_.emplace(jobs, [this](RecordChunk& c, std::size_t w) { size_chunk(c, states_[w]); });
        }
    }

    // The input past its header, or nothing when it cannot be read or taken
    // (result.message says why).
    std::unique_ptr<OpenInput> open(const NamedSource& input);
    // The output's layout and header, from the first input; false when
    // another's columns differ.
    bool start_output(const std::vector<std::unique_ptr<OpenInput>>& inputs);
    // Every row of the input; false on a read or write error.
    bool rows(OpenInput& input);
    bool flush() {
        if (buf_.empty() || write_failed_) return !write_failed_;
        if (!out_.write(buf_)) {
            write_failed_ = true;
            return false;
        }
        buf_.clear();
        return true;
    }
    // Every row read so far out, those on the workers too.
    bool flush_all() {
        if (can_thread && pool_) {
            submit();
            while (pool_->in_flight() > 0) write_oldest();
        }
        return flush();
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
    bool read_error(const OpenInput& input);
    // What one worker, or this thread, sizes with.
    struct SizingState {
        CsvRecord record;
        CaseAnswers answers;
        std::optional<sizing::CaseRun> run;
        OutputRow row;
    };
    // The record's case sized and its row appended to out; true when it is
    // not sized.
    bool size_record(const OpenInput& input, const CsvRecord& record, SizingState& s, std::string& out) const;
    void size_chunk(RecordChunk& c, SizingState& s) const;
    bool rows_here(OpenInput& input, const std::vector<std::size_t>& whole);
    bool rows_on_pool(OpenInput& input, const std::vector<std::size_t>& whole);
    void count_row(const OpenInput& input, const CsvRecord& record);
    void submit();
    void write_oldest();
    void decode_fields(const OpenInput& input, CsvRecord& record, const std::vector<std::size_t>& which);

    ByteSink& out_;
    const RunOptions& options_;
    bool several_;
    std::string buf_;
    bool write_failed_ = false;
    std::optional<OutputLayout> layout_;
    FieldDecoder fields_;
    std::string decoded_;
    CsvRecord record_;
    SizingState here_;
    // Declared last: its workers stop before what they use goes.
    std::vector<SizingState> states_;
    std::unique_ptr<RecordChunk> chunk_;
    std::optional<RowPool> pool_;
};

bool Run::read_error(const OpenInput& input) {
    // Named even when alone, as a file that cannot be opened is.
    const std::string what = several_ || input.name == "-" ? "the input" : "'" + input.name + "'";
    if (input.decoded.has_problem()) return refuse(input.name, input.decoded.problem(what));
    return refuse(input.name, "cannot read " + what + ": " + std::strerror(input.reader.read_errno()));
}

void Run::decode_fields(const OpenInput& input, CsvRecord& record, const std::vector<std::size_t>& which) {
    if (!input.guess || record.known_ascii) return;
    for (std::size_t i : which)
        if (i < record.count && fields_.decode(record.field(i), decoded_)) record.replace_field(i, decoded_);
}

std::unique_ptr<OpenInput> Run::open(const NamedSource& source) {
    auto input = std::make_unique<OpenInput>(source, options_, [this] { return flush_all(); });
    CsvRecord& record = record_;
    if (!input->reader.next(record)) {
        if (input->reader.read_failed()) read_error(*input);
        else refuse(input->name, "no header line: the input is empty");
        return nullptr;
    }
    input->guess = !input->decoded.converting();
    std::vector<std::size_t> all(record.count);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    if (input->guess)
        for (std::size_t i = 0; i < record.count; ++i) input->header_1252 |= !is_utf8(record.field(i));
    decode_fields(*input, record, all);
    if (auto problem = map_header(record, options_.strict, input->map)) {
        refuse(input->name, *problem);
        return nullptr;
    }
    input->reader.keep_whole(input->map.whole_fields());
    input->decimal_comma = options_.decimal_comma == DecimalComma::yes ||
                           (options_.decimal_comma == DecimalComma::automatic && input->reader.separator() != ',');
    return input;
}

bool Run::start_output(const std::vector<std::unique_ptr<OpenInput>>& inputs) {
    const OpenInput& first = *inputs.front();
    for (const auto& input : inputs)
        if (input->map.carried_names != first.map.carried_names)
            return refuse(input->name, "its columns besides the inputs are not those of the first file");
    layout_ = make_layout(options_.units, several_, first.map.carried_names);
    layout_->separator = first.reader.separator();
    layout_->decimal_comma = first.decimal_comma;
    // Back as the first file came: its line ends, its "sep=" line.
    if (first.reader.first_line_end() == "\r\n") layout_->line_end = "\r\n";
    if (options_.format != Format::csv || !options_.rows) return true;
    bool mark = options_.bom == Bom::yes;
    if (options_.bom == Bom::automatic) {
        mark |= options_.decoded_input_marked;
        for (const auto& input : inputs)
            mark |= input->decoded.had_mark() || input->decoded.not_utf8() || input->header_1252;
    }
    if (mark) buf_ += "\xEF\xBB\xBF";
    if (first.reader.separator_line()) {
        buf_ += "sep=";
        buf_ += layout_->separator;
        buf_ += layout_->line_end;
    }
    append_csv_header(*layout_, buf_);
    return true;
}

bool Run::size_record(const OpenInput& input, const CsvRecord& record, SizingState& s, std::string& out) const {
    const HeaderMap& map = input.map;
    OutputRow& row = s.row;
    read_case_row(record, map, input.decimal_comma, s.answers);
    const sizing::CaseOutcome& outcome = size_case(s.answers, s.run);
    fill_row(record.line, s.answers, outcome, row);
    if (record.known_plain && input.reader.separator() == layout_->separator) row.mark_plain(Out::name);
    row.file = input.name;
    row.carried.resize(map.carried.size());
    for (std::size_t k = 0; k < map.carried.size(); ++k) {
        const std::size_t i = map.carried[k];
        row.carried[k].assign(i < record.count ? record.field(i) : std::string_view{});
    }
    // The screens' own figures, before anything the output changes.
    if (options_.observer) options_.observer->add({record, map, s.answers, outcome, row});
    if (has_error(outcome)) name_columns_as_given(map, options_.units, row);
    if (options_.units == Units::si) convert_to_si(row);
    if (options_.rows && options_.format == Format::csv) append_csv_row(*layout_, row, out);
    else if (options_.rows) append_json_row(*layout_, row, out);
    return has_error(outcome);
}

void Run::size_chunk(RecordChunk& c, SizingState& s) const {
    const OpenInput& input = *static_cast<const OpenInput*>(c.input);
    for (std::size_t k = 0; k < c.size(); ++k) {
        c.get(k, s.record);
        c.not_sized += size_record(input, s.record, s, c.out);
    }
}

void Run::count_row(const OpenInput& input, const CsvRecord& record) {
    if (record.problem == CsvRecord::Problem::unterminated_quote) {
        result.quote_file = input.name;
        result.quote_line = record.quote_line;
        result.quote_lines_held = record.end_line - record.quote_line + 1;
    }
}

bool Run::rows(OpenInput& input) {
    // The fields written back; the others the screens' entry reads, and
    // it refuses any byte beyond ASCII in whatever encoding.
    std::vector<std::size_t> whole = input.map.carried;
    if (const auto n = input.map[In::name]) whole.push_back(*n);
    const bool read = can_thread && pool_ ? rows_on_pool(input, whole) : rows_here(input, whole);
    if (!read) return false;
    if (write_failed_) return write_error();
    if (input.reader.read_failed()) return read_error(input);
    return true;
}

bool Run::rows_here(OpenInput& input, const std::vector<std::size_t>& whole) {
    CsvRecord& record = record_;
    while (input.reader.next(record)) {
        decode_fields(input, record, whole);
        const bool not_sized = size_record(input, record, here_, buf_);
        ++result.cases;
        if (not_sized) ++result.not_sized;
        count_row(input, record);
        if ((options_.flush_each_row || buf_.size() >= flush_at) && !flush()) return write_error();
        if (options_.progress && result.cases % progress_every == 0) options_.progress(result.cases);
    }
    return true;
}

// Read here, sized on the workers, written here in the order read.
bool Run::rows_on_pool(OpenInput& input, const std::vector<std::size_t>& whole) {
    CsvRecord& record = record_;
    const std::size_t most = chunks_per_worker * states_.size();
    while (input.reader.next(record)) {
        decode_fields(input, record, whole);
        if (!chunk_) {
            chunk_ = pool_->fresh();
            chunk_->input = &input;
        }
        chunk_->add(record);
        count_row(input, record);
        if (chunk_->size() < chunk_rows) continue;
        submit();
        while (pool_->in_flight() >= most) write_oldest();
        if (write_failed_) break;
    }
    submit();
    while (pool_->in_flight() > 0) write_oldest();
    if (write_failed_) return write_error();
    return true;
}

void Run::submit() {
    if (chunk_ && chunk_->size() > 0) pool_->submit(std::move(chunk_));
    chunk_.reset();
}

// The oldest chunk's rows into the output; after a write error only waited for.
void Run::write_oldest() {
    std::unique_ptr<RecordChunk> c = pool_->oldest();
    if (!write_failed_) {
        buf_ += c->out;
        const long before = result.cases;
        result.cases += static_cast<long>(c->size());
        result.not_sized += c->not_sized;
        if (buf_.size() >= flush_at) flush();
        if (options_.progress)
            for (long at = (before / progress_every + 1) * progress_every; at <= result.cases; at += progress_every)
                options_.progress(at);
    }
    pool_->hand_back(std::move(c));
}

}  // namespace

RunResult run_batch(const std::vector<NamedSource>& inputs, ByteSink& out, const RunOptions& options) {
    Run run(out, options, inputs.size() > 1);
    // Every header is read and checked before the first row goes out.
    std::vector<std::unique_ptr<OpenInput>> open;
    for (const NamedSource& input : inputs) {
        open.push_back(run.open(input));
        if (!open.back()) return run.result;
    }
    if (open.empty() || !run.start_output(open)) return run.result;
    for (const auto& input : open) {
        if (!run.rows(*input)) {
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
