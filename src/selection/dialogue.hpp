#pragma once

#include <string_view>

#include "console/console.hpp"

namespace selection {

// The program's whole behaviour once the console is ready. Leaves only by
// throwing console::RunEnded (quit, run-time stop, break, end of input).
[[noreturn]] void run_dialogue(console::Console& con);

// The choice menu's letter that goes on to size a heater, as typed: for a
// front end that types a case's keys into the dialogue.
std::string_view heater_choice_letter();

}  // namespace selection
