#include "batch/csv_writer.hpp"

namespace batch {

namespace {

// Quoted only where a reader would split or lose it.
void append_field(std::string_view t, std::string& out) {
    if (t.find_first_of(",\"\r\n") == std::string_view::npos) {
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

}  // namespace

void append_csv_header(std::string& out) {
    for (std::size_t i = 0; i < output_column_count; ++i) {
        if (i) out += ',';
        out += output_columns[i].name;
    }
    out += '\n';
}

void append_csv_row(const OutputRow& row, std::string& out) {
    for (std::size_t i = 0; i < output_column_count; ++i) {
        if (i) out += ',';
        append_field(row.text[i], out);
    }
    out += '\n';
}

}  // namespace batch
