#include "batch/jsonl_writer.hpp"

#include <cstring>

#include "batch/text_encoding.hpp"

namespace batch {

namespace {

// The row is written in place into room made once: a string's byte becomes
// at most six ("\u001f", or "\ufffd" for a byte that is not UTF-8), plus
// its quotes, its key and the punctuation.
std::size_t room(std::string_view t) { return 6 * t.size() + 2; }
constexpr std::size_t per_value = 8;  // ',' ':' and "null"

char* put(char* p, std::string_view t) {
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
}

// A short string's bytes in one fixed 16-byte move where its storage has 16
// bytes to read (every string's inline buffer does); what lands beyond its
// end is in the room still to be written, or the slack.
constexpr std::size_t slack = 16;
char* put_short(char* p, const std::string& t) {
    if (t.size() <= slack && t.capacity() + 1 >= slack) std::memcpy(p, t.data(), slack);
    else std::memcpy(p, t.data(), t.size());
    return p + t.size();
}
// A row's text, which the row keeps readable that far past its end.
char* put_row_short(char* p, std::string_view t) {
    if (t.size() <= slack) std::memcpy(p, t.data(), slack);
    else std::memcpy(p, t.data(), t.size());
    return p + t.size();
}
static_assert(slack == OutputRow::slack);

constexpr bool plain_json(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

char* put_string(char* p, std::string_view t) {
    static constexpr char hex[] = "0123456789abcdef";
    *p++ = '"';
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (plain_json(c)) {
            *p++ = static_cast<char>(c);
            ++i;
        } else if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            p = put(p, "\\u00");
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
            ++i;
        } else if (const std::size_t n = utf8_length(t, i); n != 0) {
            p = put(p, t.substr(i, n));
            i += n;
        } else {
            p = put(p, "\\ufffd");
            ++i;
        }
    }
    *p++ = '"';
    return p;
}

// A number text as JSON writes it: a digit before the point, no plus sign
// before the digits.
char* put_number(char* p, std::string_view t) {
    if (t[0] != '-' && t[0] != '.') return put_row_short(p, t);
    std::string_view v = t;
    if (v[0] == '-') {
        *p++ = '-';
        v.remove_prefix(1);
    }
    if (!v.empty() && v[0] == '.') *p++ = '0';
    return put(p, v);
}

char* put_key(char* p, std::string_view name) {
    p = put_string(p, name);
    *p++ = ':';
    return p;
}

char* put_text(char* p, std::string_view t) { return t.empty() ? put(p, "null") : put_string(p, t); }

}  // namespace

void append_json_string(std::string_view t, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + room(t));
    char* end = put_string(out.data() + at, t);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void append_json_row(const OutputLayout& layout, const OutputRow& row, std::string& out) {
    const std::vector<Out>& columns = output_columns_for(layout.units);
    // The keys made with the layout, unless it was changed since.
    const bool keys =
        layout.json_own.size() == layout.own.size() && layout.json_carried.size() == layout.carried.size();
    std::size_t need = 4 + slack + (layout.file_column ? room("file") + room(row.file) + per_value : 0);
    for (std::size_t i = 0; i < columns.size(); ++i) need += room(layout.own[i]) + room(row[columns[i]]) + per_value;
    for (std::size_t k = 0; k < row.carried.size(); ++k)
        need += room(layout.carried[k]) + room(row.carried[k]) + per_value;
    const std::size_t at = out.size();
    out.resize(at + need);
    char* p = out.data() + at;

    *p++ = '{';
    if (layout.file_column) {
        p = put_key(p, "file");
        p = put_string(p, row.file);
        *p++ = ',';
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Out c = columns[i];
        if (i) *p++ = ',';
        p = keys ? put_short(p, layout.json_own[i]) : put_key(p, layout.own[i]);
        const std::string_view t = row[c];
        if (t.empty()) p = put(p, "null");
        else if (output_columns[static_cast<std::size_t>(c)].number) p = put_number(p, t);
        else p = put_string(p, t);
        if (c == Out::name)
            for (std::size_t k = 0; k < row.carried.size(); ++k) {
                *p++ = ',';
                p = keys ? put_short(p, layout.json_carried[k]) : put_key(p, layout.carried[k]);
                p = put_text(p, row.carried[k]);
            }
    }
    *p++ = '}';
    *p++ = '\n';
    out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace batch
