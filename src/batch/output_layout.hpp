// What the output holds and how it is written: the file column when there
// are several inputs, line and name, the columns carried from the input in
// their order, then the figures in the units asked for; for CSV the input's
// separator and decimal mark.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/output_columns.hpp"

namespace batch {

struct OutputLayout {
    Units units = Units::screens;
    bool file_column = false;
    std::vector<std::string> carried;  // the carried columns' names as written
    std::vector<std::string> own;      // the names of output_columns_for(units), in order
    char separator = ',';
    bool decimal_comma = false;        // CSV figures with a comma for the point
    std::string_view line_end = "\n";  // CSV's: the first input's
    // JSON's keys for own and carried, quoted and escaped with their colon,
    // made once here rather than for every row.
    std::vector<std::string> json_own, json_carried;
    // The columns of own for a CSV row, each a column index with what it is,
    // so a row is written without looking a column up.
    struct CsvColumn {
        std::uint8_t index;
        bool figure;  // holds no separator, quote or line end, but for a decimal comma
    };
    std::vector<CsvColumn> csv_columns;
    // The carried columns follow this many of csv_columns (those to the
    // name); none are written when there is no name.
    std::optional<std::size_t> carried_after;
    // Every name the output header holds, in order.
    std::vector<std::string> names() const;
};

// A carried column named like one the output writes itself (file included,
// whatever the number of inputs) gets "input_" in front; a name given twice
// keeps both, the later ones told apart by "_2", "_3" (room, room_2). So no
// two columns share a name, and each keeps the one it has alone.
OutputLayout make_layout(Units units, bool file_column, const std::vector<std::string>& carried_names);

}  // namespace batch
