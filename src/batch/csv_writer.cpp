#include "batch/csv_writer.hpp"

#include <algorithm>

namespace batch {

namespace {

// Quoted only where a reader would split or lose it.
void append_field(std::string_view t, char sep, std::string& out) {
    bool plain = true;
    for (char c : t) plain &= c != sep && c != '"' && c != '\r' && c != '\n';
    if (plain) {
        out += t;
        return;
    }
    out += '"';
    for (char c : t) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_figure(std::string_view t, const OutputLayout& l, std::string& out) {
    const std::size_t point = t.find('.');
    if (!l.decimal_comma || point == std::string_view::npos) return append_field(t, l.separator, out);
    std::string c(t);
    c[point] = ',';
    append_field(c, l.separator, out);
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
    if (layout.file_column) {
        append_field(row.file, sep, out);
        out += sep;
    }
    bool first = true;
    for (Out c : output_columns_for(layout.units)) {
        if (!first) out += sep;
        first = false;
        const OutputColumn& k = output_columns[static_cast<std::size_t>(c)];
        // A figure holds no separator, quote or line end, unless its point is a comma.
        if (k.number && !layout.decimal_comma) out += row[c];
        else if (k.number) append_figure(row[c], layout, out);
        else append_field(row[c], sep, out);
        if (c == Out::name)
            for (const std::string& t : row.carried) {
                out += sep;
                append_field(t, sep, out);
            }
    }
    out += layout.line_end;
}

}  // namespace batch
