// The capability table: what each kind of terminal gets.
#include "terminal/terminal_caps.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace terminal;

namespace {

// Runs terminal_caps over a table of terminals and compares three answers per row: the cursor
// shape method, whether an erase fills with the background, and whether it takes blink. Each row
// holds the inputs, a TERM string and two multiplexer flags, beside the expected answers. One loop
// checks the rows, which don't depend on each other.
struct CapsCase {
    const char* term;
    bool tmux, screen;
    CursorShapes shapes;
    bool erase, erase_takes_blink;
};

// The linux rows show the answers changing separately: tmux alters only the shape method, screen
// also drops the background erase, and blink stays true throughout. Names absent from the table's
// known families, down to the empty string, get decscusr and no erase.
constexpr CapsCase cases[] = {
    {"xterm-256color", false, false, CursorShapes::decscusr, true, false},
    {"xterm", false, false, CursorShapes::decscusr, true, false},
    {"linux", false, false, CursorShapes::linux_console, true, true},
    {"linux-16color", false, false, CursorShapes::linux_console, true, true},
    {"linux", true, false, CursorShapes::decscusr, true, true},             // inside tmux
    {"linux", false, true, CursorShapes::decscusr, false, true},            // inside GNU screen
    {"xterm-256color", false, true, CursorShapes::decscusr, false, false},  // TERM kept inside GNU screen
    {"screen-256color", false, true, CursorShapes::decscusr, false, false},
    {"screen-256color", true, false, CursorShapes::decscusr, true, false},
    {"screen", true, true, CursorShapes::decscusr, false, false},  // one inside the other: no erase
    {"tmux-256color", true, false, CursorShapes::decscusr, true, false},
    {"rxvt-unicode-256color", false, false, CursorShapes::decscusr, true, false},
    {"linuxish", false, false, CursorShapes::decscusr, false, false},  // a prefix alone is no match
    {"vt100", false, false, CursorShapes::decscusr, false, false},
    {"dumb", false, false, CursorShapes::decscusr, false, false},
    {"", false, false, CursorShapes::decscusr, false, false},
};

TEST(TerminalCaps, TableByTermAndMultiplexer) {
    for (const CapsCase& c : cases) {
        // The trace names the failing row, since the expectations print only values; the
        // both-flags row reads "screen in tmux in screen".
        SCOPED_TRACE(std::string(c.term) + (c.tmux ? " in tmux" : "") + (c.screen ? " in screen" : ""));
        TerminalCaps caps = terminal_caps({c.term, c.tmux, c.screen});
        EXPECT_EQ(caps.cursor_shapes, c.shapes);
        EXPECT_EQ(caps.erases_in_background, c.erase);
        EXPECT_EQ(caps.erase_takes_blink, c.erase_takes_blink);
    }
}

}  // namespace
