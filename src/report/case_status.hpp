// How a case came out, for the counts, the summary and the grouping of
// pages: the outcome's status, and whether the case has a page of its own.
#pragma once

#include <string_view>

#include "batch/case_observer.hpp"
#include "sizing/case_outcome.hpp"

namespace report {

using Status = sizing::CaseStatus;

inline Status status_of(const batch::SizedCase& c) { return c.outcome.status; }

// Whether the case has a page of its own: it names equipment (a heater
// too), or says why none can hold it. The others share tables.
bool has_own_page(const batch::SizedCase& c);

}  // namespace report
