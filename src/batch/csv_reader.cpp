#include "batch/csv_reader.hpp"

namespace batch {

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

bool CsvReader::fill() {
    if (eof_) return false;
    const std::ptrdiff_t n = src_.read(buf_.data(), buf_.size());
    if (n <= 0) {
        eof_ = true;
        failed_ = n < 0;
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
}

void CsvReader::fill_to(std::size_t n) {
    if (pos_ > 0 && end_ - pos_ < n) {
        std::copy(buf_.begin() + static_cast<long>(pos_), buf_.begin() + static_cast<long>(end_), buf_.begin());
        end_ -= pos_;
        pos_ = 0;
    }
    while (!eof_ && end_ - pos_ < n && end_ < buf_.size()) {
        const std::ptrdiff_t k = src_.read(buf_.data() + end_, buf_.size() - end_);
        if (k <= 0) {
            eof_ = true;
            failed_ = k < 0;
            return;
        }
        end_ += static_cast<std::size_t>(k);
    }
}

void CsvReader::find_separator() {
    // The first line, or as much of it as the buffer holds.
    while (std::string_view(buf_.data() + pos_, end_ - pos_).find('\n') == std::string_view::npos && !eof_ &&
           end_ - pos_ < buf_.size())
        fill_to(end_ - pos_ + 1);
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (std::size_t i = pos_; i < end_ && (quoted || buf_[i] != '\n'); ++i) {
        const char c = buf_[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted) comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    sep_ = semicolon > comma && semicolon >= tab ? ';' : (tab > comma && tab > semicolon ? '\t' : ',');
}

int CsvReader::peek() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
}

int CsvReader::get() {
    const int c = peek();
    if (c >= 0) ++pos_, last_ = c;
    if (c == '\n') ++line_;
    return c;
}

std::string& CsvReader::start_field(CsvRecord& r) {
    if (r.count == max_fields) {
        if (r.problem == CsvRecord::Problem::none) {
            r.problem = CsvRecord::Problem::too_many_fields;
            r.problem_field = max_fields;
        }
        spill_.clear();
        limit_ = max_field_bytes;
        return spill_;
    }
    limit_ = r.count < whole_.size() && whole_[r.count] ? max_whole_field_bytes : max_field_bytes;
    if (r.fields.size() == r.count) r.fields.emplace_back();
    std::string& f = r.fields[r.count++];
    f.clear();
    return f;
}

void CsvReader::add_char(CsvRecord& r, std::string& f, char c) {
    content_ |= (c != ' ') & (c != '\t');
    if (f.size() < limit_) {
        f += c;
    } else if (limit_ == max_whole_field_bytes) {
        // A field cut to max_field_bytes is longer than any entry, which the
        // row refuses by itself; a whole one cut would no longer be whole,
        // so none of it is kept.
        if (r.problem == CsvRecord::Problem::none) {
            r.problem = CsvRecord::Problem::field_too_long;
            r.problem_field = r.count - 1;
        }
        f.clear();
        limit_ = 0;
    }
}

bool CsvReader::next(CsvRecord& r) {
    if (!started_) {
        started_ = true;
        if (sep_ == 0) find_separator();
    }
    for (;;) {
        r.count = 0;
        r.problem = CsvRecord::Problem::none;
        r.problem_field = 0;
        r.line = line_;
        content_ = false;
        if (peek() < 0) return false;
        read_record(r);
        r.end_line = line_ - (last_ == '\n' ? 1 : 0);
        // A line of separators and blanks is no record; a line of "" is one empty field.
        if (!content_) continue;
        return true;
    }
}

void CsvReader::read_record(CsvRecord& r) {
    for (;;) {
        std::string& f = start_field(r);
        if (peek() == '"') {
            content_ = true;
            quote_line_ = line_;
            get();
            for (;;) {
                const int c = get();
                if (c < 0) {
                    if (r.problem == CsvRecord::Problem::none || r.problem == CsvRecord::Problem::field_too_long) {
                        r.problem = CsvRecord::Problem::unterminated_quote;
                        r.problem_field = r.count - 1;
                        r.quote_line = quote_line_;
                    }
                    return;
                }
                if (c == '"') {
                    if (peek() != '"') break;
                    get();
                }
                add_char(r, f, static_cast<char>(c));
            }
            // After the closing quote: a separator, a line end or the end.
            const int c = peek();
            if (c >= 0 && c != sep_ && c != '\n' && c != '\r' && r.problem == CsvRecord::Problem::none) {
                r.problem = CsvRecord::Problem::text_after_quote;
                r.problem_field = r.count - 1;
            }
        }
        for (;;) {
            const int c = get();
            if (c < 0 || c == '\n') return;
            if (c == sep_) break;
            if (c == '\r' && peek() == '\n') {
                get();
                return;
            }
            add_char(r, f, static_cast<char>(c));
        }
    }
}

}  // namespace batch
