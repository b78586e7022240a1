// Faults that end the run through run_time_stop.
#pragma once

#include <cstdint>

namespace console {

// Where the faulting operation stands: shown as two four-digit hex values.
struct FaultPlace {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};

// Thrown by the numeric rules; the dialogue driver hands it to run_time_stop.
// message is one of the fixed texts ("Overflow", "Division by zero").
struct ArithmeticFault {
    const char* message;
    FaultPlace place;
};

// Thrown once the run has ended (normal end, run-time stop, break, end of
// input); main catches it, the terminal is restored and the exit status is 0.
struct RunEnded {
    int exit_status = 0;
};

}  // namespace console
