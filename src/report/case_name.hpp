// A case's name as the document shows it: isolated from the text around it,
// so that a right-to-left name, or a direction mark it leaves open, cannot
// turn the report's own words about; "(no name)" when it is blank.
#pragma once

#include <string>
#include <string_view>

namespace report {

void append_case_name(std::string_view name, std::string& out);
// The same, cut to its first characters for a list or a table cell.
void append_short_case_name(std::string_view name, std::string& out);
// Any text of the case (a column of its own) so cut and isolated.
void append_short_text(std::string_view text, std::string& out);
// The link to a case's page or row, named by its short name.
void append_case_link(std::string_view name, long line, std::string& out);

// The id of a case's page or row: "case-" and the input line.
std::string case_id(long line);

}  // namespace report
