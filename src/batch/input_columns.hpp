// The input columns: their names, what each holds, and where each stands in
// the header of a given file. A dimension or a temperature may carry its SI
// unit in its name instead (height_mm, ambient_c); any other column is
// carried through to the output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_reader.hpp"
#include "batch/si_entry.hpp"
#include "numeric/number_reading.hpp"

namespace batch {

enum class In : std::uint8_t {
    name,
    height,
    width,
    depth,
    covered,
    ambient,
    desired,
    measured,
    watts,
    nema,
    heater,
    min_ambient,
};
inline constexpr std::size_t input_column_count = 12;

struct InputColumn {
    std::string_view name;
    bool required;
    std::string_view unit;
    std::string_view meaning;
    std::string_view si_name;  // empty when the column has no SI form
    SiInput si = SiInput::millimetres;
    bool number = false;  // read as a number field
};

// Indexed by In.
extern const std::array<InputColumn, input_column_count> input_columns;

inline std::string_view column_name(In c) { return input_columns[static_cast<std::size_t>(c)].name; }

// Where each input column stands in the records of one file.
struct HeaderMap {
    std::array<std::optional<std::size_t>, input_column_count> index{};
    std::array<bool, input_column_count> si{};  // given under its SI name
    std::size_t field_count = 0;                // the header's fields up to its last named one
    std::size_t header_count = 0;               // all the header's fields, empty names at the end included
    std::vector<std::size_t> carried;           // fields that are no input column, in their order
    std::vector<std::string> carried_names;     // their names, as the header gives them
    std::vector<std::string> names;             // every field's column name (trimmed), for error_at

    std::optional<std::size_t> operator[](In c) const { return index[static_cast<std::size_t>(c)]; }
    std::string_view name_of(In c) const {
        const InputColumn& k = input_columns[static_cast<std::size_t>(c)];
        return si[static_cast<std::size_t>(c)] ? k.si_name : k.name;
    }
    // Fields to keep whole in the reader: the name and the carried ones.
    std::vector<bool> whole_fields() const;
};

// s without the blanks that field reading skips around it.
inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && numeric::is_field_blank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && numeric::is_field_blank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads the header record. Names are matched without regard to case or to
// blanks around them. Every problem of a header that cannot be used (missing
// or repeated columns, with strict any other column, bad quoting) is in the
// one message returned for standard error.
std::optional<std::string> map_header(const CsvRecord& header, bool strict, HeaderMap& map);

}  // namespace batch
