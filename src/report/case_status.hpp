// How a case came out, for the counts, the summary and the grouping of
// pages: sized (equipment chosen, or none needed), no equipment can hold
// it, or not sized.
#pragma once

#include <string_view>

#include "batch/case_observer.hpp"

namespace report {

enum class Status { sized, beyond_equipment, not_sized };

Status status_of(const batch::SizedCase& c);
std::string_view status_words(Status s);

// Whether the case has a page of its own: it names equipment, or says why
// none can hold it. The others share tables.
bool has_own_page(const batch::SizedCase& c);

}  // namespace report
