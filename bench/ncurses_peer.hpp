// The same screens drawn through ncurses, as its users draw: every cell put
// into stdscr with a colour pair, clear() where the screen was cleared, one
// refresh per screen, the cursor left alone while hidden. The output goes to
// a pipe, so every byte ncurses writes is counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// A screen as plain cells: curses declares a global `struct screen`, so the
// peer's file cannot see the screen model's namespace.
struct PeerScreen {
    static constexpr int rows = 25, cols = 80;
    struct Cell {
        wchar_t glyph;  // the Unicode character the cell shows
        std::uint8_t attr;
    };
    std::array<Cell, rows * cols> cells;
    int cursor_row, cursor_col;  // from 1
    bool cursor_hidden;
    bool cleared;
};

struct PeerBytes {
    std::size_t setup = 0;  // newterm and its first refresh of nothing
    std::vector<std::size_t> per_screen;
    std::size_t teardown = 0;  // endwin
};

// Draws the screens on an 80x25 xterm-256color; ends the process with a
// message if ncurses cannot start.
PeerBytes ncurses_bytes(const std::vector<PeerScreen>& screens);

}  // namespace bench
