#pragma once

#include "console/console.hpp"

namespace selection {

// The program's whole behaviour once the console is ready. Leaves only by
// throwing console::RunEnded (quit, run-time stop, break, end of input).
[[noreturn]] void run_dialogue(console::Console& con);

}  // namespace selection
