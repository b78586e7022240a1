// The sizing's figures as a reader knows them: the label of a figure's row
// and the phrase a sentence names it by, for the columns that hold one
// figure each (the products' temperatures are named from the catalogue).
#pragma once

#include <array>
#include <string_view>

#include "batch/output_columns.hpp"

namespace report {

struct FigureWords {
    batch::Out column;
    std::string_view label;   // "Total surface area"
    std::string_view phrase;  // "the total surface area"
};

// In the output's column order.
extern const std::array<FigureWords, 14> figure_words;

// The words for column, or null where it has none here (name, notes, error,
// line and the products' columns).
const FigureWords* words_for(batch::Out column);

}  // namespace report
