/*
 * Writes the stylesheet's @page rule, with the title and page count in the bottom margin boxes.
 */
#include "report/page_style.hpp"

#include "report/html_text.hpp"

namespace report {

void append_page_margins(std::string_view title, std::string& out) {
    constexpr std::string_view box = "font-family:system-ui,sans-serif;font-size:7.5pt;color:#333";
    // The space after \2068 ends the CSS escape; without it a title starting "A1" would be read as
    // more hex digits.
    out += "@page{margin:12mm 12mm 14mm;@bottom-left{content:\"\\2068 ";
    append_css_string(title, out);
    out += "\\2069\";";
    out += box;
    out += ";white-space:nowrap;overflow:hidden}@bottom-right{content:\"page \" counter(page) \" of \" counter(pages);";
    out += box;
    out += "}}\n";
}

}  // namespace report
