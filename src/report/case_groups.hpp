// The cases that share pages: those that need no cooling (and no heater) in
// one table, those that could not be sized in another, several to a page,
// each row with the case's inputs and its own columns.
#pragma once

#include <string>

#include "batch/case_observer.hpp"

namespace report {

// The tables' openings and end; each row carries the case's id.
std::string quiet_table_head(bool si);
std::string stopped_table_head();
inline constexpr std::string_view group_table_tail = "</tbody></table></section>\n";

void append_quiet_row(const batch::SizedCase& c, bool si, std::string& out);
void append_stopped_row(const batch::SizedCase& c, std::string& out);

// The case's own columns as "name: value" lines, for a cell.
void append_carried(const batch::SizedCase& c, std::string& out);

}  // namespace report
