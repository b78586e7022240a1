#include "terminal/terminal_caps.hpp"

#include <array>
#include <cstdlib>

namespace terminal {
namespace {

// A TERM matches an entry when it is the name or starts with the name and a
// '-' (xterm-256color, linux-16color). The first match wins.
struct Entry {
    std::string_view name;
    TerminalCaps caps;
};

constexpr TerminalCaps xterm_like{CursorShapes::decscusr, true, false};

constexpr std::array entries = {
    Entry{"xterm", xterm_like},  // xterm and everything that claims to be it: VTE, kitty, ...
    Entry{"tmux", xterm_like},
    Entry{"vte", xterm_like},
    Entry{"gnome", xterm_like},
    Entry{"konsole", xterm_like},
    Entry{"rxvt", xterm_like},
    Entry{"foot", xterm_like},
    Entry{"alacritty", xterm_like},
    Entry{"linux", {CursorShapes::linux_console, true, true}},
    // GNU screen does not erase in the background colour; tmux, which uses
    // the same TERM names, does (see terminal_caps).
    Entry{"screen", {CursorShapes::decscusr, false, false}},
};

bool matches(std::string_view term, std::string_view name) {
    return term.starts_with(name) && (term.size() == name.size() || term[name.size()] == '-');
}

}  // namespace

TerminalCaps terminal_caps(TerminalEnvironment env) {
    TerminalCaps caps{};  // unknown: xterm-like sequences, blanks written out
    for (const Entry& e : entries) {
        if (matches(env.term, e.name)) {
            caps = e.caps;
            break;
        }
    }
    // TERM=screen* with TMUX is tmux. GNU screen (STY) does not erase in the
    // background colour, whatever TERM says, and with both in the
    // environment the innermost could be either: blanks are safe on both.
    if (matches(env.term, "screen") && env.in_tmux) caps.erases_in_background = true;
    if (env.in_screen) caps.erases_in_background = false;
    // The Linux console's own cursor codes reach it only when nothing sits in
    // between: tmux and screen pass DECSCUSR on instead.
    if (caps.cursor_shapes == CursorShapes::linux_console && (env.in_tmux || env.in_screen))
        caps.cursor_shapes = CursorShapes::decscusr;
    return caps;
}

TerminalEnvironment terminal_environment() {
    const char* term = std::getenv("TERM");
    const char* tmux = std::getenv("TMUX");
    const char* sty = std::getenv("STY");
    return {term ? term : "", tmux != nullptr && *tmux != '\0', sty != nullptr && *sty != '\0'};
}

}  // namespace terminal
