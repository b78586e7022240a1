// A fault: a fixed text and the place of the operation that raised it. Every
// fault, the numeric rules' and the console's own checks', is thrown as a
// Fault. On the console it ends the run in one place, Console::run, through
// run_time_stop; a batch run catches it and reports it with the case.
#pragma once

#include <cstdint>

namespace numeric {

// Where the faulting operation stands, shown as two four-digit hex values:
// the id of the calculation (or of the console's group of checks) and the
// step within it. The ids are registered in one table per layer:
// console/console_fault_places.hpp, sizing/case_fault_places.hpp,
// sizing/equipment_fault_places.hpp.
struct FaultPlace {
    std::uint16_t id = 0;
    std::uint16_t step = 0;
};

// message is one of the fixed texts: the two of value.hpp and the console's
// argument check.
struct Fault {
    const char* message;
    FaultPlace place;
};

}  // namespace numeric
