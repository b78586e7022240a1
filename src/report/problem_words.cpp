/*
 * Turns the problem recorded in a case's outcome into one plain sentence. problem_sentence tells
 * apart a row that could not be read, an input that was refused and a figure that could not be
 * worked out. For an input it joins the label from input_words to a phrase from input_reasons; for
 * a figure it takes the name from figure_label.
 */
#include "report/problem_words.hpp"

#include <array>

#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "numeric/number_reading.hpp"
#include "numeric/value.hpp"
#include "report/figure_words.hpp"
#include "report/input_words.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

using batch::In;
using batch::Out;

struct ReasonWords {
    std::string_view reason;  // the batch's text
    std::string_view words;   // after the input's label
};

// The reasons an input is refused, as the batch gives them.
const std::array<ReasonWords, 9> input_reasons{{
    {numeric::redo_message, "could not be read as a number"},
    {numeric::overflow_message, "is too large a number"},
    {"Type mismatch", "could not be read as a number"},
    {batch::refusal::not_above_zero, "must be above zero"},
    {batch::refusal::not_a_face, "names no face"},
    {batch::refusal::too_many_faces, "names more than six faces"},
    {batch::refusal::not_y_or_n, "is neither yes nor no"},
    {batch::refusal::not_i_or_u, "is neither insulated nor uninsulated"},
    {batch::refusal::too_long, "is longer than 255 characters"},
}};

// Looks through the fixed figures first, then the temperature columns that exist once per heat
// exchanger and once per fan package. Those share one phrase per kind, so the sentence does not
// say which model it was. An unmatched column still gives a usable noun.
std::string figure_label(std::string_view column) {
    for (const FigureWords& f : figure_words)
        if (batch::column_name(f.column) == column) return std::string(f.phrase);
    for (std::size_t m = 0; m < sizing::catalogue.heat_exchangers.size(); ++m)
        if (batch::column_name(batch::hx_temp_column(m)) == column)
            return "the enclosure temperature with a heat exchanger";
    for (std::size_t k = 0; k < sizing::catalogue.fan_packages.size(); ++k)
        if (batch::column_name(batch::fan_temp_column(k)) == column)
            return "the enclosure temperature with a fan package";
    return "a figure";
}

// The input column that the file names column by, given under its own or its SI name.
std::optional<std::size_t> input_of(std::string_view column) {
    // The index found here is also used on input_words, so that table must keep the order of
    // batch::input_columns.
    for (std::size_t i = 0; i < batch::input_column_count; ++i)
        if (batch::input_columns[i].name == column || batch::input_columns[i].si_name == column) return i;
    return std::nullopt;
}

}  // namespace

std::string problem_sentence(const sizing::CaseOutcome& o) {
    const sizing::Problem& p = o.problem;
    if (p.kind == sizing::Problem::Kind::none) return {};
    const std::string reason(p.reason);
    if (p.kind == sizing::Problem::Kind::unread) return "The row could not be read: " + reason + ".";
    const std::string_view column = batch::problem_column(p);
    // An answer problem whose column matches no input falls through to the figure sentences below.
    if (const auto i = p.kind == sizing::Problem::Kind::answer ? input_of(column) : std::nullopt) {
        std::string t(input_words[*i].phrase);
        // Stands when no row of input_reasons matches, so an unlisted reason is quoted rather than
        // lost.
        std::string why = "could not be used (" + reason + ")";
        for (const ReasonWords& r : input_reasons)
            if (r.reason == p.reason) why = r.words;
        t += " " + why + ".";
        // Relies on the phrase starting with a lowercase ASCII letter: 'h' is 104, and 104 - 97 +
        // 65 gives 72, 'H'.
        t[0] = static_cast<char>(t[0] - 'a' + 'A');
        return t;
    }
    const std::string what = figure_label(column);
    if (p.reason == numeric::overflow_message) return "The figures are too large to work out " + what + ".";
    if (p.reason == numeric::division_by_zero_message) return "The figures lead to a division by zero in " + what + ".";
    return "The figures could not be worked out: " + reason + ".";
}

}  // namespace report
