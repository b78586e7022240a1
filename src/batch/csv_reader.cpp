#include "batch/csv_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace batch {

namespace {

constexpr std::size_t initial_buffer = std::size_t{1} << 16;
// Less room than this after the kept bytes, and the buffer doubles.
constexpr std::size_t min_read = std::size_t{1} << 14;
// Bytes past the line end that stops a scan, which read_plain_line may load.
constexpr std::size_t scan_slack = 15;
#ifdef __EMSCRIPTEN__
constexpr bool fast_lines = false;
#else
constexpr bool fast_lines = true;
#endif

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

}  // namespace

std::string_view problem_text(CsvRecord::Problem p) {
    using P = CsvRecord::Problem;
    switch (p) {
        case P::unterminated_quote: return "quoted field not closed";
        case P::text_after_quote: return "text after a closing quote";
        case P::field_too_long: return "field longer than 16 MiB";
        case P::too_many_fields: return "more than 1024 fields";
        case P::none: break;
    }
    return {};
}

void CsvRecord::replace_field(std::size_t i, std::string_view text) {
    // A deque: growing it moves no string, so earlier replaced fields stay where their views point.
    if (replaced_.size() <= i) replaced_.resize(i + 1);
    replaced_[i].assign(text);
    fields[i] = replaced_[i];
    one_line = false;
}

CsvReader::CsvReader(ByteSource& src, char separator)
    : src_(src), sep_(separator), buf_(initial_buffer + 1 + scan_slack, '\n') {}

bool CsvReader::more() {
    if (eof_) return false;
    // The record's kept bytes, then the unread ones, to the front.
    const std::size_t kept = w_ - rec_, unread = end_ - pos_;
    if (rec_ > 0) {
        std::memmove(buf_.data(), buf_.data() + rec_, kept);
        for (Span& s : spans_) s.start -= rec_;
    }
    if (unread > 0 && pos_ != kept) std::memmove(buf_.data() + kept, buf_.data() + pos_, unread);
    rec_ = 0;
    w_ = pos_ = kept;
    end_ = kept + unread;
    if (buf_.size() - 1 - scan_slack - end_ < min_read) buf_.resize(buf_.size() * 2);
    const std::ptrdiff_t k = src_.read(buf_.data() + end_, buf_.size() - 1 - scan_slack - end_);
    if (k > 0) end_ += static_cast<std::size_t>(k);
    buf_[end_] = '\n';
    if (k <= 0) {
        eof_ = true;
        failed_ = k < 0;
        return false;
    }
    return true;
}

// Reads until the buffer holds a whole line from pos_ (its line end outside
// quotes when quotes count), the end of the input, or a buffer's worth.
bool CsvReader::buffer_line(bool quotes) {
    std::size_t scanned = pos_;
    bool quoted = false;
    for (;;) {
        for (; scanned < end_; ++scanned) {
            const char c = buf_[scanned];
            if (quotes && c == '"') quoted = !quoted;
            else if (!quoted && (c == '\n' || c == '\r')) return true;
        }
        const std::size_t done = scanned - pos_;
        if (done >= initial_buffer || !more()) return false;
        scanned = pos_ + done;
    }
}

void CsvReader::start() {
    started_ = true;
    // "sep=;" alone on the first line, as spreadsheets write it, names the separator.
    buffer_line(false);
    const std::string_view head(buf_.data() + pos_, std::min<std::size_t>(end_ - pos_, 6));
    if (head.size() >= 5 && (head.substr(0, 4) == "sep=" || head.substr(0, 4) == "SEP=") && is_separator(head[4]) &&
        (head.size() == 5 || head[5] == '\n' || head[5] == '\r')) {
        sep_line_ = true;
        if (sep_ == 0) sep_ = head[4];
        pos_ += 5;
        if (pos_ < end_) {
            after_cr_ = buf_[pos_] == '\r';
            ++pos_, ++line_;
        }
    }
    if (sep_ == 0) {
        buffer_line(true);
        std::size_t comma = 0, semicolon = 0, tab = 0;
        bool quoted = false;
        for (std::size_t i = pos_; i < end_; ++i) {
            const char c = buf_[i];
            if (c == '"') quoted = !quoted;
            else if (!quoted && (c == '\n' || c == '\r')) break;
            else if (!quoted) comma += c == ',', semicolon += c == ';', tab += c == '\t';
        }
        sep_ = semicolon > comma && semicolon >= tab ? ';' : (tab > comma && tab > semicolon ? '\t' : ',');
    }
    stop_[static_cast<unsigned char>(sep_)] = 1;
    stop_[static_cast<unsigned char>('\n')] = 1;
    stop_[static_cast<unsigned char>('\r')] = 1;
    class_[static_cast<unsigned char>(sep_)] = separator_byte;
    class_[static_cast<unsigned char>('\n')] = line_end_byte;
    class_[static_cast<unsigned char>('\r')] = line_end_byte;
    class_[static_cast<unsigned char>('"')] = quote_byte;
}

bool CsvReader::next(CsvRecord& r) {
    if (!started_) start();
    for (;;) {
        // The LF of a CR LF that ended the record before.
        if (after_cr_ && available() && buf_[pos_] == '\n') ++pos_;
        after_cr_ = false;
        r.count = 0;
        r.problem = CsvRecord::Problem::none;
        r.problem_field = 0;
        r.quote_line = r.quote_end_line = 0;
        r.known_ascii = r.known_plain = r.one_line = false;
        r.line = line_;
        content_ = ended_line_ = spilling_ = false;
        spans_.clear();
        rec_ = w_ = pos_;
        if (!available()) return false;
        // The first record's line end is looked past, which may read on: its
        // fields must be kept as read_record keeps them. The browser's module
        // has a weight to keep, and reads every record the one way.
        const bool plain = first_done_ && fast_lines && read_plain_line(r);
        if (!plain) {
            read_record(r);
            // A record cut short by a read error is none: the run stops there.
            if (failed_) return false;
        }
        r.end_line = line_ - (ended_line_ ? 1 : 0);
        // A line of separators and blanks is no record; a line of "" is one empty field.
        if (!content_) continue;
        if (!first_done_) {
            first_done_ = true;
            if (!ended_line_) first_end_ = {};
            else if (!after_cr_) first_end_ = "\n";
            else first_end_ = available() && buf_[pos_] == '\n' ? "\r\n" : "\r";
        }
        if (plain) return true;
        r.fields.resize(r.count);
        for (std::size_t i = 0; i < r.count; ++i) r.fields[i] = {buf_.data() + spans_[i].start, spans_[i].size};
        return true;
    }
}

// Inlined: these two run for every field.
[[gnu::always_inline]] inline void CsvReader::start_field(CsvRecord& r) {
    if (r.count == max_fields) {
        if (r.problem == CsvRecord::Problem::none) {
            r.problem = CsvRecord::Problem::too_many_fields;
            r.problem_field = max_fields;
        }
        spilling_ = true;
        limit_ = 0;
        return;
    }
    limit_ = limits_[r.count];
    // A field starts where its bytes are: only quotes written twice move any.
    w_ = pos_;
    spans_.push_back({w_, 0});
    ++r.count;
}

// n bytes of the field from buf_[from], moved down to its end (w_) up to its limit.
[[gnu::always_inline]] inline void CsvReader::keep(CsvRecord& r, std::size_t from, std::size_t n) {
    if (spilling_ || n == 0) return;
    std::size_t& size = spans_.back().size;
    const std::size_t k = std::min(n, limit_ - size);
    if (k > 0 && from != w_) std::memmove(buf_.data() + w_, buf_.data() + from, k);
    w_ += k;
    size += k;
    if (k < n && limit_ == max_whole_field_bytes) {
        // A field cut to max_field_bytes is longer than any entry, which the
        // row refuses by itself; a whole one cut would no longer be whole,
        // so none of it is kept.
        if (r.problem == CsvRecord::Problem::none) {
            r.problem = CsvRecord::Problem::field_too_long;
            r.problem_field = r.count - 1;
        }
        w_ -= size;
        size = 0;
        limit_ = 0;
    }
}

// The line ends among buf_[from, to): LF, CR LF or CR alone, each one line.
void CsvReader::count_lines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const char c = buf_[i];
        if (c == '\r') {
            ++line_;
            after_cr_ = true;
            continue;
        }
        if (c == '\n' && !after_cr_) ++line_;
        after_cr_ = false;
    }
}

// The quoted field at pos_; false when the input ends inside it.
bool CsvReader::read_quoted(CsvRecord& r) {
    content_ = true;
    const long opened = line_;
    bool line_ended = false;  // the last byte taken ended a line
    ++pos_;
    after_cr_ = false;
    for (;;) {
        const char* b = buf_.data();
        const void* q = std::memchr(b + pos_, '"', end_ - pos_);
        const std::size_t stop = q ? static_cast<std::size_t>(static_cast<const char*>(q) - b) : end_;
        count_lines(pos_, stop);
        if (stop > pos_) line_ended = buf_[stop - 1] == '\n' || buf_[stop - 1] == '\r';
        keep(r, pos_, stop - pos_);
        pos_ = stop;
        if (!q) {
            if (more()) continue;
            if (r.problem == CsvRecord::Problem::none || r.problem == CsvRecord::Problem::field_too_long) {
                r.problem = CsvRecord::Problem::unterminated_quote;
                r.problem_field = r.count - 1;
                r.quote_line = opened;
                r.quote_end_line = line_;
            }
            ended_line_ = line_ended;
            return false;
        }
        ++pos_;
        after_cr_ = line_ended = false;
        if (!available() || buf_[pos_] != '"') break;
        keep(r, pos_, 1);  // "" is one quote
        ++pos_;
    }
    // After the closing quote: a separator, a line end or the end.
    if (available()) {
        const char c = buf_[pos_];
        if (c != sep_ && c != '\n' && c != '\r' && r.problem == CsvRecord::Problem::none) {
            r.problem = CsvRecord::Problem::text_after_quote;
            r.problem_field = r.count - 1;
            r.quote_line = opened;
            r.quote_end_line = line_;
        }
    }
    return true;
}

// Most records: a line whole in the buffer, no quote in it, no field longer
// than max_field_bytes. Its fields are views of the buffer where they stand,
// found in one pass over its stop bytes (sixteen bytes a step where the
// target has SSE2); anything else is left to read_record (false, nothing
// changed but r.fields beyond r.count).
bool CsvReader::read_plain_line(CsvRecord& r) {
    const char* const b = buf_.data();
    const char* const line = b + pos_;
    if (r.fields.size() < 32) r.fields.resize(32);
    std::string_view* fields = r.fields.data();
    std::size_t n = 0, room = r.fields.size();
    const char* start = line;
    const char* end = nullptr;
    unsigned high = 0;  // bytes from 0x80 seen
    // The field before the stop byte at s; false when the line is not one of these.
    const auto field_to = [&](const char* s, ByteClass k) {
        const auto size = static_cast<std::size_t>(s - start);
        if (k == quote_byte || size > max_field_bytes) [[unlikely]]
            return false;
        if (n == room) [[unlikely]] {
            if (n == max_fields) return false;
            r.fields.resize(std::min(2 * n, max_fields));
            fields = r.fields.data();
            room = r.fields.size();
        }
        fields[n++] = {start, size};
        start = s + 1;
        return true;
    };
#ifdef __SSE2__
    const __m128i sep = _mm_set1_epi8(sep_), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                  quote = _mm_set1_epi8('"');
    // buf_[end_] is a line end, and scan_slack bytes past it may be read.
    for (const char* chunk = line; !end; chunk += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_cmpeq_epi8(v, lf)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, quote)));
        auto top = static_cast<unsigned>(_mm_movemask_epi8(v));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
            const int at = std::countr_zero(mask);
            const char* s = chunk + at;
            const ByteClass k = class_[static_cast<unsigned char>(*s)];
            if (!field_to(s, k)) return false;
            if (k == line_end_byte) {
                end = s;
                top &= (1u << at) - 1;
                break;
            }
        }
        high |= top;
    }
#else
    for (const char* p = line; !end; ++p) {
        high |= static_cast<unsigned char>(*p) >> 7;
        const ByteClass k = class_[static_cast<unsigned char>(*p)];
        if (k == ordinary) continue;  // buf_[end_] stops it
        if (!field_to(p, k)) return false;
        if (k == line_end_byte) end = p;
    }
#endif
    // The stop at the end of the buffer: the line may go on in the input.
    if (end == b + end_) return false;
    // A line of separators and blanks is no record.
    bool content = line != end && !is_blank(*line) && *line != sep_;
    for (const char* q = line; !content && q != end; ++q) content = !is_blank(*q) && *q != sep_;
    r.count = n;
    r.known_ascii = high == 0;
    r.known_plain = r.one_line = true;
    content_ = content;
    after_cr_ = *end == '\r';
    pos_ = static_cast<std::size_t>(end - b) + 1;
    ++line_;
    ended_line_ = true;
    return true;
}

void CsvReader::read_record(CsvRecord& r) {
    for (;;) {
        start_field(r);
        if (available() && buf_[pos_] == '"' && !read_quoted(r)) return;
        // Unquoted, or what follows a closing quote, up to a separator or a line end.
        for (;;) {
            const char* b = buf_.data();
            std::size_t p = pos_;
            while (!stop_[static_cast<unsigned char>(b[p])]) ++p;  // buf_[end_] stops it
            for (std::size_t i = pos_; !content_ && i < p; ++i) content_ = !is_blank(b[i]);
            keep(r, pos_, p - pos_);
            pos_ = p;
            if (p == end_) {
                if (more()) continue;
                return;
            }
            const char c = buf_[pos_++];
            if (c == sep_) break;
            ++line_;
            ended_line_ = true;
            after_cr_ = c == '\r';
            return;
        }
    }
}

}  // namespace batch
