#include "batch/input_columns.hpp"

#include "numeric/number_reading.hpp"

namespace batch {

const std::array<InputColumn, input_column_count> input_columns{{
    {"name", false, "", "copied to the output as it is"},
    {"height", true, "in", "enclosure height, the 'A' dimension; above 0"},
    {"width", true, "in", "enclosure width, the 'B' dimension; above 0"},
    {"depth", true, "in", "enclosure depth, the 'C' dimension; above 0"},
    {"covered", true, "",
     "covered faces, one letter each: T top, S side, R rear, F front, B bottom, O opposite side (either case, "
     "at most six, blanks between them ignored); empty when every face is free"},
    {"ambient", true, "F", "maximum ambient temperature (the minimum one when sizing a heater)"},
    {"desired", true, "F", "temperature wanted inside the enclosure"},
    {"measured", true, "F", "measured enclosure temperature; empty, 0 or below when not measured"},
    {"watts", true, "W", "heat given off inside; read only when nothing is measured"},
    {"nema", true, "", "Y or N: NEMA 12 integrity required; read only when the enclosure needs cooling"},
    {"heater", true, "", "I insulated or U uninsulated to size a heater; empty for no heater"},
}};

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && numeric::is_field_blank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && numeric::is_field_blank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// A name for a message: printable ASCII as it is, anything else as \xNN.
std::string shown(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s.substr(0, 64)) {
        if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (s.size() > 64) out += "...";
    return out;
}

}  // namespace

std::optional<std::string> map_header(const CsvRecord& header, HeaderMap& map) {
    map = HeaderMap{};
    if (header.problem != CsvRecord::Problem::none)
        return "header line " + std::to_string(header.line) + ": " + std::string(problem_text(header.problem));
    map.field_count = header.count;
    for (std::size_t i = 0; i < header.count; ++i) {
        const std::string_view name = trimmed(header.field(i));
        std::size_t k = 0;
        while (k < input_column_count && !same_name(name, input_columns[k].name)) ++k;
        if (k == input_column_count) return "unknown column '" + shown(name) + "'";
        if (map.index[k]) return "column '" + std::string(input_columns[k].name) + "' given twice";
        map.index[k] = i;
    }
    for (std::size_t k = 0; k < input_column_count; ++k)
        if (input_columns[k].required && !map.index[k])
            return "missing column '" + std::string(input_columns[k].name) + "'";
    return std::nullopt;
}

}  // namespace batch
