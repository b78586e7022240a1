// Reading an accepted entry line as one field: a text or a number. Pure
// functions of the line's bytes; the prompted entry shows the refusal and
// asks again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "numeric/single.hpp"

namespace numeric {

// The longest line an entry takes, in bytes; a longer one cannot be typed.
inline constexpr std::size_t entry_max = 255;

// The last line of every refusal, alone or after refusal_message.
inline constexpr std::string_view redo_message = "Redo from start";

enum class Refusal {
    none,           // the line reads as the field
    redo,           // does not read as the field: redo_message alone
    overflow,       // number beyond the Single range: the overflow message first
    type_mismatch,  // type mark that the number cannot carry: its message first
};

// The message written before redo_message; empty for none and redo.
std::string_view refusal_message(Refusal r);

// The one text that says why: refusal_message, or redo_message where there
// is none; empty for none.
std::string_view refusal_reason(Refusal r);

struct TextField {
    Refusal refusal = Refusal::none;  // none or redo
    std::string text;                 // empty when refused
};

struct NumberField {
    Refusal refusal = Refusal::none;
    Single value;  // zero when refused; a zero result is always +0
};

// Blanks as field reading knows them: space, tab, line feed, carriage return.
constexpr bool is_field_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

TextField read_text_field(std::string_view line);
NumberField read_number_field(std::string_view line);

// The correctly rounded double nearest digits x 10^exp10, digits below 10^18.
// Returns false when the magnitude is too large for a double.
bool decimal_to_double(unsigned long long digits, int exp10, double& out);

}  // namespace numeric
