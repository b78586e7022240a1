// One scripted session of the real dialogue, run through an in-memory
// terminal: every frame the console presents, and the screens, the model as
// it stands each time the program waits for the user's next answer (and
// once more at the end).
#pragma once

#include <string>
#include <vector>

#include "screen/screen.hpp"

namespace bench {

struct SessionScreen {
    screen::Screen screen;
    std::string answer;   // what the user types on it ("" for the end)
    int first_frame = 0;  // frames[first_frame .. last_frame) led to it
    int last_frame = 0;
    bool cleared = false;  // one of those frames was a cleared screen
};

struct Session {
    std::vector<screen::Screen> frames;
    std::vector<SessionScreen> screens;
    int keys = 0;
};

// The session: the notice and title screens, a case through the fan
// packages to an air conditioner, the heater, a redo with a measured
// temperature through the heat exchangers, quit. Each answer is typed one key at a time, as a person
// types, with nothing typed ahead.
Session capture_session();

// Cells that look different between two screens: a blank counts by its
// background alone. Of those, how many show a character, each at least one
// byte to send. And the cells whose character or colours changed at all, as
// a terminal's cell memory sees them (a blank's foreground included).
struct Changes {
    int cells = 0;
    int text = 0;
    int any = 0;
};
Changes changed_cells(const screen::Screen& before, const screen::Screen& after);

// The terminal before the first screen: blanks on black.
screen::Screen blank_screen();

}  // namespace bench
