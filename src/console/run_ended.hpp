// The end of a run: thrown once the run has ended (normal end, run-time stop,
// break, end of input), after the screen shows its last frame. main catches
// it, gives the terminal back and exits with status 0.
#pragma once

namespace console {

struct RunEnded {};

}  // namespace console
