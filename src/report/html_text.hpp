// Text and numbers into HTML and inline SVG.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace report {

// t with &, <, >, " and ' as references, so it is safe in text and in a
// quoted attribute alike; bytes that are not well-formed UTF-8, and control
// characters other than tab and line feed, become U+FFFD.
void append_html(std::string_view t, std::string& out);

// t as the inside of a quoted CSS string (for a page's margin box), safe
// inside a style element: quotes, backslashes, '<' and controls escaped,
// what is not well-formed UTF-8 as U+FFFD.
void append_css_string(std::string_view t, std::string& out);

// v with the given number of decimals (no exponent, no "-0").
void append_fixed(double v, int decimals, std::string& out);

// The same text written at `at`, which has fixed_room bytes free (the
// largest double's 309 digits, a sign, a point and 6 decimals); returns its
// end. For a writer that puts several numbers together before one append.
constexpr std::size_t fixed_room = 320;
char* put_fixed(double v, int decimals, char* at);

}  // namespace report
