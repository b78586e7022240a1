// Text and numbers into HTML and inline SVG.
#pragma once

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

}  // namespace report
