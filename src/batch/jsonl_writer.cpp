#include "batch/jsonl_writer.hpp"

#include "batch/text_encoding.hpp"

namespace batch {

namespace {

// A number text as JSON writes it: a digit before the point, no plus sign
// before the digits.
void append_number(std::string_view t, std::string& out) {
    if (!t.empty() && t[0] == '-') {
        out += '-';
        t.remove_prefix(1);
    }
    if (!t.empty() && t[0] == '.') out += '0';
    out += t;
}

void append_key(std::string_view name, std::string& out) {
    append_json_string(name, out);
    out += ':';
}

void append_text(std::string_view t, std::string& out) {
    if (t.empty()) out += "null";
    else append_json_string(t, out);
}

}  // namespace

void append_json_string(std::string_view t, std::string& out) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0x80) {
            const std::size_t n = utf8_length(t, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
                continue;
            }
            out += t.substr(i, n);
            i += n;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void append_json_row(const OutputLayout& layout, const OutputRow& row, std::string& out) {
    out += '{';
    if (layout.file_column) {
        append_key("file", out);
        append_json_string(row.file, out);
        out += ',';
    }
    const std::vector<Out>& columns = output_columns_for(layout.units);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Out c = columns[i];
        if (i) out += ',';
        append_key(layout.own[i], out);
        const std::string& t = row[c];
        if (t.empty()) out += "null";
        else if (output_columns[static_cast<std::size_t>(c)].number) append_number(t, out);
        else append_json_string(t, out);
        if (c == Out::name)
            for (std::size_t k = 0; k < row.carried.size(); ++k) {
                out += ',';
                append_key(layout.carried[k], out);
                append_text(row.carried[k], out);
            }
    }
    out += "}\n";
}

}  // namespace batch
