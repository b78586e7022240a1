// What differs from one kind of terminal to another, decided once at start
// from TERM and from whether we run inside tmux (TMUX) or GNU screen (STY).
#pragma once

#include <cstdint>
#include <string_view>

namespace terminal {

// How the terminal is told the cursor's shape: DECSCUSR (xterm and nearly
// every emulator), or the Linux console's own sequence, which has a real
// lower half block.
enum class CursorShapes : std::uint8_t { decscusr, linux_console };

struct TerminalCaps {
    CursorShapes cursor_shapes = CursorShapes::decscusr;
    // Erase sequences fill with the current background colour (bce), so a
    // run of blanks may be erased instead of written.
    bool erases_in_background = false;
    // Erasing while blink is on leaves blinking blanks (the Linux console):
    // erase only with blink off.
    bool erase_takes_blink = false;
};

struct TerminalEnvironment {
    std::string_view term;   // TERM, empty when unset
    bool in_tmux = false;    // TMUX is set
    bool in_screen = false;  // STY is set
};

// The table entry for the environment; an unknown TERM gets the xterm-like
// defaults with no erase. So do TERM=dumb and no TERM at all: the program
// runs and says nothing, since the terminal behind them is all but always
// one that takes these sequences.
TerminalCaps terminal_caps(TerminalEnvironment env);

// The environment of this process.
TerminalEnvironment terminal_environment();

}  // namespace terminal
