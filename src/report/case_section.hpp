// One case's section of the report, and its row of the summary table.
#pragma once

#include <string>

#include "batch/case_observer.hpp"
#include "report/case_status.hpp"
#include "report/outcome_words.hpp"

namespace report {

void append_section(const batch::SizedCase& c, const OutcomeWords& d, bool si_beside, std::string& out);
// The case's row of the summary, with the outcome's short forms.
void append_summary_row(const batch::SizedCase& c, const OutcomeWords& d, Status status, std::string& out);

}  // namespace report
