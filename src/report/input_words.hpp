// The inputs as a reader knows them: a label for each input column, the
// phrase a sentence names it by, and its value in words (a face code as the
// face, an answer as what it means).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "batch/input_columns.hpp"

namespace report {

struct InputWords {
    std::string_view label;   // "Desired temperature"
    std::string_view phrase;  // "the desired temperature"
};

// Indexed by batch::In.
extern const std::array<InputWords, batch::input_column_count> input_words;

// The field as given, in words where it is an answer or face codes; the
// text itself where it reads as none of them.
std::string input_value_words(batch::In column, std::string_view field);

}  // namespace report
