// The input columns: their names, what each holds, and where each stands in
// the header of a given file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/csv_reader.hpp"

namespace batch {

enum class In : std::uint8_t { name, height, width, depth, covered, ambient, desired, measured, watts, nema, heater };
inline constexpr std::size_t input_column_count = 11;

struct InputColumn {
    std::string_view name;
    bool required;
    std::string_view unit;
    std::string_view meaning;
};

// Indexed by In.
extern const std::array<InputColumn, input_column_count> input_columns;

inline std::string_view column_name(In c) { return input_columns[static_cast<std::size_t>(c)].name; }

// Where each input column stands in the records of one file.
struct HeaderMap {
    std::array<std::optional<std::size_t>, input_column_count> index{};
    std::size_t field_count = 0;

    std::optional<std::size_t> operator[](In c) const { return index[static_cast<std::size_t>(c)]; }
};

// Reads the header record. Names are matched without regard to case or to
// blanks around them. On a header that cannot be used (unknown, repeated or
// missing column, bad quoting) returns the message for standard error.
std::optional<std::string> map_header(const CsvRecord& header, HeaderMap& map);

}  // namespace batch
