// One case's section of the report, and its row of the summary table.
#pragma once

#include <string>

#include "batch/case_observer.hpp"
#include "report/outcome_words.hpp"

namespace report {

// The id that the summary links to: "case-" and the input line.
std::string section_id(long line);

void append_section(const batch::SizedCase& c, const OutcomeWords& d, bool si_beside, std::string& out);
void append_summary_row(const batch::SizedCase& c, const OutcomeWords& d, std::string& out);

}  // namespace report
