// What the output holds and how it is written: the file column when there
// are several inputs, line and name, the columns carried from the input in
// their order, then the figures in the units asked for; for CSV the input's
// separator and decimal mark.
#pragma once

#include <string>
#include <vector>

#include "batch/output_columns.hpp"

namespace batch {

struct OutputLayout {
    Units units = Units::screens;
    bool file_column = false;
    std::vector<std::string> carried;  // the carried columns' names as written
    std::vector<std::string> own;      // the names of output_columns_for(units), in order
    char separator = ',';
    bool decimal_comma = false;  // CSV figures with a comma for the point
    // Every name the output header holds, in order.
    std::vector<std::string> names() const;
};

// A carried column named like one the output writes itself gets "input_"
// in front, so no two columns share a name.
OutputLayout make_layout(Units units, bool file_column, const std::vector<std::string>& carried_names);

}  // namespace batch
