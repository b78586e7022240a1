/*
 * Holds the table of input columns and matches a CSV header against it. map_header looks each
 * header field up by its plain or SI name and records its position, or carries it along as an
 * unknown column. It gathers missing, repeated and, in strict mode, unknown columns into one
 * message, so a header can be corrected in one go. The other helpers only word that message, apart
 * from whole_fields, which is read from a finished map.
 */
#include "batch/input_columns.hpp"

#include <algorithm>

#include "numeric/number_reading.hpp"

namespace batch {

// Row k here is slot k of map.index and map.si, so reordering the rows moves those slots too. A
// row with an empty SI name, such as watts, never has its si flag set.
const std::array<InputColumn, input_column_count> input_columns{{
    {"name", false, "", "copied to the output as it is, up to 16 MiB", {}},
    {"height", true, "in", "enclosure height, the 'A' dimension; above 0", "height_mm", SiInput::millimetres, true},
    {"width", true, "in", "enclosure width, the 'B' dimension; above 0", "width_mm", SiInput::millimetres, true},
    {"depth", true, "in", "enclosure depth, the 'C' dimension; above 0", "depth_mm", SiInput::millimetres, true},
    {"covered",
     true,
     "",
     "covered faces, one letter each: T top, S side, R rear, F front, B bottom, O opposite side (either case, "
     "at most six, blanks between them ignored); empty when every face is free",
     {}},
    {"ambient", true, "F", "maximum ambient temperature (the heater's too, without min_ambient)", "ambient_c",
     SiInput::celsius, true},
    {"desired", true, "F", "temperature wanted inside the enclosure", "desired_c", SiInput::celsius, true},
    {"measured", true, "F", "measured enclosure temperature; empty, 0 F or below when not measured", "measured_c",
     SiInput::celsius, true},
    {"watts", true, "W", "heat given off inside; read only when nothing is measured", {}, SiInput::millimetres, true},
    {"nema", true, "", "Y or N: NEMA 12 integrity required; read only when the enclosure needs cooling", {}},
    {"heater", true, "", "I insulated or U uninsulated to size a heater; empty for no heater", {}},
    {"min_ambient", false, "F",
     "minimum ambient temperature the heater is sized at; read only when a heater is sized; empty or absent: at "
     "ambient",
     "min_ambient_c", SiInput::celsius, true},
}};

namespace {

// Only a is lowered, so b must already be in lower case, as the names in the table are. Only ASCII
// letters fold.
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
    // The cut at 64 counts bytes before escaping, and unsigned char keeps the shift below
    // non-negative: byte E9 is shown as \xe9.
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

// Flags, by position in the header, the name column and every carried column. It is sized by
// header_count rather than field_count, so blank trailing fields have an entry too, which stays
// false.
std::vector<bool> HeaderMap::whole_fields() const {
    std::vector<bool> whole(header_count, false);
    if (const auto n = (*this)[In::name]) whole[*n] = true;
    for (std::size_t i : carried) whole[i] = true;
    return whole;
}

namespace {

std::string quoted_list(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", '" : "'") + names[i] + "'";
    return out;
}

// The columns a header must name, for the message on a file without one.
std::string column_list() {
    std::string out;
    for (const InputColumn& c : input_columns) {
        out += out.empty() ? "" : ", ";
        out += c.name;
        if (!c.si_name.empty()) out += " (or " + std::string(c.si_name) + ")";
    }
    return out;
}

// A first field of ASCII letters each followed (or led) by a zero byte is
// UTF-16 without its byte-order mark.
std::string utf16_hint(std::string_view first) {
    if (first.size() < 4) return {};
    // Only the first two bytes decide: a letter then zero is little-endian, zero then a letter
    // big-endian.
    const bool le = first[0] != 0 && first[1] == 0, be = first[0] == 0 && first[1] != 0;
    if (!le && !be) return {};
    return std::string("; it looks like UTF-16 without a byte-order mark: try --encoding ") +
           (le ? "UTF-16LE" : "UTF-16BE");
}

}  // namespace

// Returns nothing when the header is usable, otherwise the message. The map is reset first and may
// be partly filled when a message comes back.
std::optional<std::string> map_header(const CsvRecord& header, bool strict, HeaderMap& map) {
    map = HeaderMap{};
    if (header.problem != CsvRecord::Problem::none)
        return "header line " + std::to_string(header.line) + ": " + std::string(problem_text(header.problem));
    // header_count keeps every field while field_count drops blank ones at the end:
    // "height,width,," has 4 and 2. A blank between named columns is still counted, as an unknown
    // column.
    map.header_count = header.count;
    map.field_count = header.count;
    while (map.field_count > 0 && trimmed(header.field(map.field_count - 1)).empty()) --map.field_count;
    // Each input column given more than once, with every name it was given as.
    std::vector<std::vector<std::string>> repeated(input_column_count);
    std::vector<std::string> unknown;
    bool any_input = false;
    for (std::size_t i = 0; i < map.field_count; ++i) {
        const std::string_view name = trimmed(header.field(i));
        std::size_t k = 0;
        bool si = false;
        for (; k < input_column_count; ++k) {
            if (same_name(name, input_columns[k].name)) break;
            // Without the check for an empty SI name, a blank header field would match the first
            // row that has none.
            if (!input_columns[k].si_name.empty() && same_name(name, input_columns[k].si_name)) {
                si = true;
                break;
            }
        }
        if (k == input_column_count) {
            // names gets one entry for every field, repeats included, so it stays in step with
            // header positions. It takes the trimmed name, while carried_names keeps the field as
            // written.
            map.names.emplace_back(name);
            map.carried.push_back(i);
            map.carried_names.emplace_back(header.field(i));
            unknown.push_back(shown(name));
            continue;
        }
        any_input = true;
        // error_at spells an input column one way, as the manual does.
        map.names.emplace_back(si ? input_columns[k].si_name : input_columns[k].name);
        // The first occurrence keeps the slot. height and height_mm share one, so giving both
        // counts as a repeat.
        if (map.index[k]) {
            // The first spelling is added only once a second turns up, so a non-empty list means a
            // repeated column.
            if (repeated[k].empty()) repeated[k].push_back(shown(trimmed(header.field(*map.index[k]))));
            repeated[k].push_back(shown(name));
            continue;
        }
        map.index[k] = i;
        map.si[k] = si;
    }
    // With no known name at all the line is probably not a header, so this replaces a long list of
    // missing columns.
    if (!any_input) {
        const std::string_view first = header.count ? header.field(0) : std::string_view{};
        return "line " + std::to_string(header.line) + " names no input column (it begins '" + shown(first) +
               "'): the first line must be a header naming the columns " + column_list() + utf16_hint(first);
    }
    std::vector<std::string> missing;
    for (std::size_t k = 0; k < input_column_count; ++k)
        if (input_columns[k].required && !map.index[k]) missing.emplace_back(input_columns[k].name);
    std::vector<std::string> problems;
    if (!missing.empty())
        problems.push_back((missing.size() == 1 ? "missing column " : "missing columns ") + quoted_list(missing));
    std::string twice;
    std::size_t twice_count = 0;
    for (std::size_t k = 0; k < input_column_count; ++k) {
        if (repeated[k].empty()) continue;
        twice += (twice_count++ ? ", '" : "'") + std::string(input_columns[k].name) + "'";
        // Spelled alike, the name says it all; otherwise each spelling is named.
        bool alike = true;
        // The spellings are compared with their case, so Height and height are both quoted in the
        // message.
        for (const std::string& n : repeated[k]) alike &= n == repeated[k][0];
        if (!alike) twice += " (as " + quoted_list(repeated[k]) + ")";
    }
    if (twice_count > 0) problems.push_back((twice_count == 1 ? "column " : "columns ") + twice + " given twice");
    // Unknown names are always collected but are an error only in strict mode; otherwise those
    // columns are just carried.
    if (strict && !unknown.empty())
        problems.push_back((unknown.size() == 1 ? "unknown column " : "unknown columns ") + quoted_list(unknown) +
                           " (--strict)");
    if (problems.empty()) return std::nullopt;
    std::string message;
    for (const std::string& p : problems) message += (message.empty() ? "" : "; ") + p;
    return message;
}

}  // namespace batch
