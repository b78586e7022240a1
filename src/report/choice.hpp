// Which family of equipment a case's road weighed, for its chart: read from
// the outcome, or for a case that needs no cooling from the NEMA 12 answer
// its row gives.
#pragma once

#include "batch/case_observer.hpp"

namespace report {

enum class Family { none, heat_exchangers, fan_packages };

Family family_of(const batch::SizedCase& c);

}  // namespace report
