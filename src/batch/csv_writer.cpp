#include "batch/csv_writer.hpp"

#include <cstring>

namespace batch {

namespace {

// The row is written in place into room made once: each field at most
// doubled by quoting, plus its quotes and separator, plus slack for the
// fixed-size copies below.
constexpr std::size_t slack = 16;
std::size_t room(std::string_view t) { return 2 * t.size() + 3; }

// A copy of a short field in one fixed 16-byte move where the string's own
// storage has 16 bytes to read (every string's inline buffer does); the
// bytes beyond its end land in the slack and are written over.
char* put_bytes(char* p, const std::string& t) {
    if (t.size() <= slack && t.capacity() + 1 >= slack) std::memcpy(p, t.data(), slack);
    else std::memcpy(p, t.data(), t.size());
    return p + t.size();
}

bool needs_quotes(std::string_view t, char sep) {
    for (char c : t)
        if (c == sep || c == '"' || c == '\r' || c == '\n') return true;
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

char* put_field(char* p, const std::string& t, char sep) {
    if (needs_quotes(t, sep)) return put_quoted(p, t);
    return put_bytes(p, t);
}

// A figure holds no separator, quote or line end, unless its point becomes
// a comma.
char* put_figure(char* p, const std::string& t, const OutputLayout& l) {
    if (!l.decimal_comma) return put_bytes(p, t);
    const std::size_t point = t.find('.');
    if (point == std::string::npos) return put_bytes(p, t);
    std::string c(t);
    c[point] = ',';
    return put_field(p, std::string_view(c), l.separator);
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
    const std::vector<Out>& columns = output_columns_for(layout.units);
    std::size_t need = layout.line_end.size() + slack + (layout.file_column ? room(row.file) : 0);
    for (Out c : columns) need += room(row[c]);
    for (const std::string& t : row.carried) need += room(t);
    const std::size_t at = out.size();
    out.resize(at + need);
    char* p = out.data() + at;

    if (layout.file_column) {
        p = put_field(p, row.file, sep);
        *p++ = sep;
    }
    bool first = true;
    for (Out c : columns) {
        if (!first) *p++ = sep;
        first = false;
        const std::string& t = row[c];
        if (output_columns[static_cast<std::size_t>(c)].number) p = put_figure(p, t, layout);
        else p = put_field(p, t, sep);
        if (c == Out::name)
            for (const std::string& k : row.carried) {
                *p++ = sep;
                p = put_field(p, k, sep);
            }
    }
    std::memcpy(p, layout.line_end.data(), layout.line_end.size());
    p += layout.line_end.size();
    out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace batch
