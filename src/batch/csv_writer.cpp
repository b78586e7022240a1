#include "batch/csv_writer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace batch {

namespace {

// The row is written in place into room made once: each field at most
// doubled by quoting, plus its quotes and separator, plus slack for the
// fixed-size copies below.
constexpr std::size_t slack = OutputRow::slack;
std::size_t room(std::string_view t) { return 2 * t.size() + 3; }

// A row's text in one fixed 16-byte move when it is short: the row keeps
// that many bytes readable past its texts, and what lands beyond the text's
// end is in the room still to be written, or the slack.
char* put_short(char* p, std::string_view t) {
    if (t.size() <= slack) std::memcpy(p, t.data(), slack);
    else std::memcpy(p, t.data(), t.size());
    return p + t.size();
}

// The bytes that may call for quotes, whichever of the three the separator
// is: one look-up a byte, and the exact test only on these.
constexpr std::array<bool, 256> maybe_quoted = [] {
    std::array<bool, 256> t{};
    for (const char c : csv_quoted_bytes) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

[[gnu::always_inline]] inline bool needs_quotes(std::string_view t, char sep) {
    const auto quoted = [sep](char c) { return c == sep || c == '"' || c == '\r' || c == '\n'; };
    if (!maybe_quoted[static_cast<unsigned char>(sep)]) [[unlikely]]
        return std::any_of(t.begin(), t.end(), quoted);
    for (const char c : t)
        if (maybe_quoted[static_cast<unsigned char>(c)] && quoted(c)) [[unlikely]]
            return true;
    return false;
}

// Quoted only where a reader would split or lose it.
char* put_quoted(char* p, std::string_view t) {
    *p++ = '"';
    for (char c : t) {
        if (c == '"') *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    return p;
}

char* put_field(char* p, std::string_view t, char sep) {
    if (needs_quotes(t, sep)) return put_quoted(p, t);
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
}

// A row's text: held past its end, so short ones take the fixed move.
char* put_row_field(char* p, std::string_view t, char sep) {
    if (needs_quotes(t, sep)) return put_quoted(p, t);
    return put_short(p, t);
}

// A figure holds no separator, quote or line end, unless its point becomes
// a comma.
char* put_figure(char* p, std::string_view t, const OutputLayout& l) {
    if (!l.decimal_comma) return put_short(p, t);
    const std::size_t point = t.find('.');
    if (point == std::string_view::npos) return put_short(p, t);
    char* q = p;
    // With a comma for the separator the field is quoted.
    const bool quote = l.separator == ',';
    if (quote) *q++ = '"';
    std::memcpy(q, t.data(), t.size());
    q[point] = ',';
    q += t.size();
    if (quote) *q++ = '"';
    return q;
}

void append_field(std::string_view t, char sep, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + room(t));
    char* end = put_field(out.data() + at, t, sep);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

void append_csv_header(const OutputLayout& layout, std::string& out) {
    const std::vector<std::string> names = layout.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += layout.separator;
        append_field(names[i], layout.separator, out);
    }
    out += layout.line_end;
}

void append_csv_row(const OutputLayout& layout, const OutputRow& row, std::string& out) {
    const char sep = layout.separator;
    // Every text doubled by quoting, with its quotes and separator: the row's
    // texts take at most text_bytes(), so no column is measured alone.
    std::size_t need = layout.line_end.size() + slack + (layout.file_column ? room(row.file) : 0) +
                       2 * row.text_bytes() + 3 * layout.csv_columns.size();
    for (const std::string& t : row.carried) need += room(t);
    const std::size_t at = out.size();
    out.resize(at + need);
    char* p = out.data() + at;

    if (layout.file_column) {
        p = put_field(p, row.file, sep);
        *p++ = sep;
    }
    // Each field with a separator after it; the last one's becomes the line end.
    // The bytes written may alias anything, so the loop's bounds and the
    // layout's choices are held apart from it.
    const bool plain_figures = !layout.decimal_comma;
    // A plain text cannot hold the separator when it is one of those bytes.
    const bool plain_unquoted = maybe_quoted[static_cast<unsigned char>(sep)];
    const auto put_columns = [&](const OutputLayout::CsvColumn* c, const OutputLayout::CsvColumn* to) {
        for (; c != to; ++c) {
            const std::string_view t = row.text(c->index);
            // Most of a row's columns are empty: nothing but the separator.
            if (!t.empty()) {
                if (!c->figure) p = plain_unquoted && row.plain(c->index) ? put_short(p, t) : put_row_field(p, t, sep);
                else if (plain_figures) p = put_short(p, t);
                else p = put_figure(p, t, layout);
            }
            *p++ = sep;
        }
    };
    const OutputLayout::CsvColumn* const begin = layout.csv_columns.data();
    const OutputLayout::CsvColumn* const end = begin + layout.csv_columns.size();
    const OutputLayout::CsvColumn* const split = layout.carried_after ? begin + *layout.carried_after : end;
    put_columns(begin, split);
    if (layout.carried_after)
        for (const std::string& k : row.carried) {
            p = put_field(p, k, sep);
            *p++ = sep;
        }
    put_columns(split, end);
    if (begin != end) --p;
    std::memcpy(p, layout.line_end.data(), layout.line_end.size());
    p += layout.line_end.size();
    out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace batch
