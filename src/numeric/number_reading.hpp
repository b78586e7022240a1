// Reading an accepted entry line as one field: a text or a number. Pure
// functions of the line's bytes; the prompted entry shows the refusal and
// asks again.
#pragma once

#include <string>
#include <string_view>

#include "numeric/single.hpp"

namespace numeric {

enum class Refusal {
    none,           // the line reads as the field
    redo,           // does not read as the field: "Redo from start" alone
    overflow,       // number beyond the Single range: "Overflow" first
    type_mismatch,  // type mark that the number cannot carry: "Type mismatch" first
};

// The message written before "Redo from start"; empty for none and redo.
std::string_view refusal_message(Refusal r);

struct TextField {
    Refusal refusal = Refusal::none;  // none or redo
    std::string text;                 // empty when refused
};

struct NumberField {
    Refusal refusal = Refusal::none;
    Single value;  // zero when refused; a zero result is always +0
};

// Blanks as field reading knows them: space, tab, line feed, carriage return.
constexpr bool is_field_blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

TextField read_text_field(std::string_view line);
NumberField read_number_field(std::string_view line);

// The correctly rounded double nearest digits x 10^exp10, digits below 10^18.
// Returns false when the magnitude is too large for a double.
bool decimal_to_double(unsigned long long digits, int exp10, double& out);

}  // namespace numeric
