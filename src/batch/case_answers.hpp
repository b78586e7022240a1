// One row of the input read as the answers a user would type into the
// screens, each field by the screens' own entry rules. A field that the
// entry would refuse keeps its reason; whether that stops the case depends
// on whether the screens would ask for the field at all, which only the
// sizing knows (the heat is not asked when a temperature is measured, the
// NEMA 12 question only when cooling is needed).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"
#include "numeric/single.hpp"
#include "sizing/case_run.hpp"

namespace batch {

// The refusal texts beside the entry's own (numeric::refusal_reason): the
// answers the screens ask again for without a message (the sizing core's
// own), and a field too long to type.
namespace refusal {
inline constexpr std::string_view not_above_zero = sizing::rule_of(sizing::Question::height).refusal;
inline constexpr std::string_view not_a_face = sizing::rule_of(sizing::Question::cover_code).refusal;
inline constexpr std::string_view too_many_faces = "more than six face codes";
inline constexpr std::string_view not_y_or_n = sizing::rule_of(sizing::Question::nema).refusal;
inline constexpr std::string_view not_i_or_u = sizing::rule_of(sizing::Question::heater).refusal;
inline constexpr std::string_view too_long = "longer than an entry line (255 characters)";
}  // namespace refusal

struct NumberAnswer {
    numeric::Single value;
    std::string_view refused;  // empty when the field reads as a number
};

// A one-letter answer: the letter as typed (exactly one of the accepted
// ones), 0 for an empty field, or refused.
struct LetterAnswer {
    char letter = 0;
    std::string_view refused;
};

struct CoverAnswer {
    std::array<char, 6> codes{};  // one letter each, in the order given; the rest 0
    std::string_view refused;
};

struct CaseAnswers {
    std::string_view name;
    NumberAnswer height, width, depth;
    CoverAnswer covered;
    NumberAnswer ambient, desired, measured, watts;
    LetterAnswer nema, heater;
    // The heater's ambient when given apart from the cooling's one.
    bool min_ambient_given = false;
    NumberAnswer min_ambient;
    // The record itself cannot be read (bad quoting, wrong field count),
    // and the column where that shows.
    std::string row_problem;
    std::string row_problem_at;
};

// Reads the record into a (reusing its strings). The views in a point into
// r. decimal_comma: a comma in a number field is its decimal point.
void read_case_row(const CsvRecord& r, const HeaderMap& map, bool decimal_comma, CaseAnswers& a);

}  // namespace batch
