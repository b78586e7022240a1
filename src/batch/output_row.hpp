// A sized case as the texts of the output columns: every figure in the
// screens' number text, without the blank that stands for a plus sign; an
// empty text where the screens show nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "batch/case_answers.hpp"
#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"

namespace batch {

struct OutputRow {
    std::array<std::string, output_column_count> text;
    std::string_view file;             // with several inputs
    std::vector<std::string> carried;  // the input's other columns, in their order

    std::string& operator[](Out c) { return text[static_cast<std::size_t>(c)]; }
    const std::string& operator[](Out c) const { return text[static_cast<std::size_t>(c)]; }
};

// The number as write_number shows it, less the sign blank and the blank after.
std::string figure_text(numeric::Single v);
std::string figure_text(numeric::Whole w);
// The same text into t, in its own storage: no string made for a figure.
void assign_figure(std::string& t, numeric::Single v);
void assign_figure(std::string& t, numeric::Whole w);

// Fills every column of row (reusing its strings).
void fill_row(long line, const CaseAnswers& a, const sizing::CaseOutcome& o, OutputRow& row);

// error_at as the columns are named: an input column as the file gives it
// (height_mm for a refused height given in millimetres), a figure by its
// output column in the units written (total_area_m2 with SI).
void name_columns_as_given(const HeaderMap& map, Units units, OutputRow& row);

// The figures of a filled row in SI (si_units.hpp), ac_watts beside ac_btuh.
void convert_to_si(OutputRow& row);

}  // namespace batch
