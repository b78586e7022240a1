#include "batch/csv_reader.hpp"

namespace batch {

std::string_view problem_text(CsvRecord::Problem p) {
    using P = CsvRecord::Problem;
    switch (p) {
        case P::unterminated_quote: return "quoted field not closed";
        case P::text_after_quote: return "text after a closing quote";
        case P::field_too_long: return "field too long";
        case P::too_many_fields: return "too many fields";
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
    while (!eof_ && end_ - pos_ < n) {
        const std::ptrdiff_t k = src_.read(buf_.data() + end_, buf_.size() - end_);
        if (k <= 0) {
            eof_ = true;
            failed_ = k < 0;
            return;
        }
        end_ += static_cast<std::size_t>(k);
    }
}

int CsvReader::peek() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
}

int CsvReader::get() {
    const int c = peek();
    if (c >= 0) ++pos_;
    if (c == '\n') ++line_;
    return c;
}

std::string& CsvReader::start_field(CsvRecord& r) {
    if (r.count == max_fields) {
        r.problem = CsvRecord::Problem::too_many_fields;
        spill_.clear();
        return spill_;
    }
    if (r.fields.size() == r.count) r.fields.emplace_back();
    std::string& f = r.fields[r.count++];
    f.clear();
    return f;
}

void CsvReader::add_char(CsvRecord& r, std::string& f, char c) {
    if (f.size() < max_field_bytes) f += c;
    else if (r.problem == CsvRecord::Problem::none) r.problem = CsvRecord::Problem::field_too_long;
}

bool CsvReader::next(CsvRecord& r) {
    if (!started_) {
        started_ = true;
        static constexpr std::string_view bom = "\xEF\xBB\xBF";
        // A pipe may hand the mark over a byte at a time.
        fill_to(bom.size());
        if (end_ - pos_ >= bom.size() && std::string_view(buf_.data() + pos_, bom.size()) == bom) pos_ += bom.size();
    }
    for (;;) {
        r.count = 0;
        r.problem = CsvRecord::Problem::none;
        r.line = line_;
        if (peek() < 0) return false;
        const bool first_quoted = read_record(r);
        // An empty or blank line is no record; a line of "" is one empty field.
        if (r.count == 1 && !first_quoted && r.problem == CsvRecord::Problem::none &&
            r.fields[0].find_first_not_of(" \t") == std::string::npos)
            continue;
        return true;
    }
}

bool CsvReader::read_record(CsvRecord& r) {
    bool first_quoted = false;
    for (;;) {
        std::string& f = start_field(r);
        if (peek() == '"') {
            if (r.count == 1) first_quoted = true;
            get();
            for (;;) {
                const int c = get();
                if (c < 0) {
                    r.problem = CsvRecord::Problem::unterminated_quote;
                    return first_quoted;
                }
                if (c == '"') {
                    if (peek() != '"') break;
                    get();
                }
                add_char(r, f, static_cast<char>(c));
            }
            // After the closing quote: a separator, a line end or the end.
            const int c = peek();
            if (c >= 0 && c != ',' && c != '\n' && c != '\r' && r.problem == CsvRecord::Problem::none)
                r.problem = CsvRecord::Problem::text_after_quote;
        }
        for (;;) {
            const int c = get();
            if (c < 0 || c == '\n') return first_quoted;
            if (c == ',') break;
            if (c == '\r' && peek() == '\n') {
                get();
                return first_quoted;
            }
            add_char(r, f, static_cast<char>(c));
        }
    }
}

}  // namespace batch
