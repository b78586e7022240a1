#include "batch/case_answers.hpp"

#include <algorithm>
#include <string>

#include "batch/si_entry.hpp"
#include "numeric/number_reading.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"

namespace batch {

using numeric::Refusal;

namespace {

using numeric::Refusal;

// Longer than the entry line could hold: the screens could not take it.
using numeric::entry_max;
static_assert(entry_max == 255, "refusal::too_long names the entry line's length");
using numeric::refusal_reason;

NumberAnswer number(std::string_view field) {
    if (field.size() > entry_max) return {{}, refusal::too_long};
    const numeric::NumberField f = numeric::read_number_field(field);
    return {f.value, refusal_reason(f.refusal)};
}

// A number field that is not the entry as typed: the decimal comma made a
// point, an SI value made the entry a person would type in the screens' units.
NumberAnswer converted_number(std::string_view field, In c, bool si, bool comma) {
    if (field.size() > entry_max) return {{}, refusal::too_long};
    std::string_view text = si ? trimmed(field) : field;
    char pointed[entry_max];
    if (comma) {
        std::replace_copy(text.begin(), text.end(), pointed, ',', '.');
        text = {pointed, text.size()};
    }
    if (!si) return number(text);
    const SiInput unit = input_columns[static_cast<std::size_t>(c)].si;
    char typed[si_entry_max];
    if (const char* end = put_si_entry_text(unit, text, typed))
        return number({typed, static_cast<std::size_t>(end - typed)});
    const std::optional<std::string> entry = si_entry_text(unit, text);
    if (!entry) return {{}, refusal_reason(Refusal::redo)};
    return number(*entry);
}

// A number column, into its answer member by member: a whole answer built
// apart and copied in would be read back before its parts were written.
[[gnu::always_inline]] inline void read_number(std::string_view field, const HeaderMap& map, In c, bool decimal_comma,
                                               NumberAnswer& out) {
    const bool si = map.si[static_cast<std::size_t>(c)];
    const bool comma = decimal_comma && field.find(',') != std::string_view::npos;
    if (si || comma) {
        out = converted_number(field, c, si, comma);
        return;
    }
    if (field.size() > entry_max) {
        out.value = {};
        out.refused = refusal::too_long;
        return;
    }
    const numeric::NumberField f = numeric::read_number_field(field);
    out.value = f.value;
    out.refused = f.refusal == Refusal::none ? std::string_view{} : refusal_reason(f.refusal);
}

std::string field_label(const HeaderMap& map, std::size_t i) {
    return i < map.names.size() ? map.names[i] : "field " + std::to_string(i + 1);
}

// The field as the entry reads a text, then matched whole against the
// accepted letters; the empty text stands for no answer. Written into the
// answer member by member, as a number's is.
template <class T, std::size_t N>
void read_letter(std::string_view field, const sizing::LetterTable<T, N>& accepted, std::string_view refused,
                 LetterAnswer& out) {
    out.letter = 0;
    out.refused = {};
    // No answer, or one byte that the entry reads as itself (no blank, quote or comma).
    if (field.empty()) return;
    if (field.size() == 1 && !numeric::is_field_blank(static_cast<unsigned char>(field[0])) && field[0] != '"' &&
        field[0] != ',') {
        if (sizing::match_letter(field, accepted)) out.letter = field[0];
        else out.refused = refused;
        return;
    }
    if (field.size() > entry_max) {
        out.refused = refusal::too_long;
        return;
    }
    const numeric::TextField f = numeric::read_text_field(field);
    if (f.refusal != Refusal::none) out.refused = refusal_reason(f.refusal);
    else if (f.text.empty()) return;
    else if (sizing::match_letter(f.text, accepted)) out.letter = f.text[0];
    else out.refused = refused;
}

// Each letter is one code entry of the screens; blanks between them are
// what the entry would trim.
void cover_codes(std::string_view field, CoverAnswer& a) {
    a.codes.fill(0);
    a.refused = {};
    std::size_t n = 0;
    for (char ch : field) {
        if (numeric::is_field_blank(static_cast<unsigned char>(ch))) continue;
        if (!sizing::face_for_code(std::string_view(&ch, 1))) {
            a.refused = refusal::not_a_face;
            return;
        }
        if (n == a.codes.size()) {
            a.refused = refusal::too_many_faces;
            return;
        }
        a.codes[n++] = ch;
    }
}

}  // namespace

void read_case_row(const CsvRecord& r, const HeaderMap& map, bool decimal_comma, CaseAnswers& a) {
    a.row_problem.clear();
    a.row_problem_at.clear();
    // The name even of a row that cannot be read, where it stands.
    const auto name_at = map[In::name];
    a.name = name_at && *name_at < r.count ? r.field(*name_at) : std::string_view{};
    if (r.problem != CsvRecord::Problem::none) {
        a.row_problem = problem_text(r.problem);
        if (r.problem == CsvRecord::Problem::unterminated_quote)
            a.row_problem +=
                ": the quote opened on line " + std::to_string(r.quote_line) + " ran to the end of the input";
        // A stray quote that swallowed lines: where it began tells more than where it ended.
        if (r.problem == CsvRecord::Problem::text_after_quote && r.quote_end_line > r.quote_line)
            a.row_problem += ": the quote opened on line " + std::to_string(r.quote_line) + " held " +
                             std::to_string(r.quote_end_line - r.quote_line + 1) + " lines";
        a.row_problem_at = field_label(map, r.problem_field);
        return;
    }
    // Fields under the empty names that end the header must be empty, and may be left out.
    std::size_t used = r.count;
    while (used > map.field_count && trimmed(r.field(used - 1)).empty()) --used;
    if (used != map.field_count) {
        a.row_problem = std::to_string(r.count) + (r.count == 1 ? " field" : " fields") + " where the header has " +
                        std::to_string(map.field_count);
        a.row_problem_at = field_label(map, std::min(used, map.field_count));
        return;
    }
    auto field = [&](In c) -> std::string_view {
        const std::optional<std::size_t>& i = map.index[static_cast<std::size_t>(c)];
        return i ? r.field(*i) : std::string_view{};
    };
    read_number(field(In::height), map, In::height, decimal_comma, a.height);
    read_number(field(In::width), map, In::width, decimal_comma, a.width);
    read_number(field(In::depth), map, In::depth, decimal_comma, a.depth);
    cover_codes(field(In::covered), a.covered);
    read_number(field(In::ambient), map, In::ambient, decimal_comma, a.ambient);
    read_number(field(In::desired), map, In::desired, decimal_comma, a.desired);
    read_number(field(In::measured), map, In::measured, decimal_comma, a.measured);
    read_number(field(In::watts), map, In::watts, decimal_comma, a.watts);
    read_letter(field(In::nema), sizing::nema_answers, refusal::not_y_or_n, a.nema);
    read_letter(field(In::heater), sizing::insulation_answers, refusal::not_i_or_u, a.heater);
    // An empty field is no minimum ambient, not the empty entry's 0.
    a.min_ambient_given = !trimmed(field(In::min_ambient)).empty();
    if (a.min_ambient_given) read_number(field(In::min_ambient), map, In::min_ambient, decimal_comma, a.min_ambient);
    else a.min_ambient = NumberAnswer{};
}

}  // namespace batch
