// What the renderer believes the terminal shows: each cell of the view, the
// cursor's place, the attribute in force, the cursor's visibility and shape.
// Whatever it cannot be sure of is empty. A plain value, so that a way of
// drawing can be tried on a copy and the copy thrown away.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "screen/screen.hpp"

namespace terminal {

using screen::CursorStyle;
using screen::Screen;

// What one terminal cell shows. An erased cell's foreground is whatever
// the terminal gives erased cells: it counts only under a shown cursor.
struct ShownCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0;
    bool fg_known = false;  // attr's foreground is the cell's
    friend bool operator==(ShownCell, ShownCell) = default;
};

struct TerminalState {
    // Empty: anything at all (the start, default colours).
    using Row = std::array<std::optional<ShownCell>, Screen::cols>;

    // Terminal rows 1..25, columns 1..80.
    std::array<Row, Screen::rows> rows{};
    std::optional<int> row;           // the cursor's
    std::optional<int> col;           // unknown after column 80 (a pending wrap, or beyond)
    std::optional<std::uint8_t> sgr;  // the attribute in force; empty: none of ours
    std::optional<bool> cursor_shown;
    std::optional<CursorStyle> shape;  // the style whose shape is in force

    std::optional<ShownCell>& at(int r, int c) { return rows[r - 1][c - 1]; }
    const std::optional<ShownCell>& at(int r, int c) const { return rows[r - 1][c - 1]; }

    // Everything unknown: a resize, a resume, the start.
    void forget() { *this = TerminalState{}; }

    // A glyph written at the cursor in the attribute in force; the cursor
    // moves on. After column 80 the terminal either waits to wrap or stands
    // beyond the view: either way only absolute or CR-based moves are safe.
    void wrote(std::uint8_t ch) {
        at(*row, *col) = ShownCell{ch, *sgr, true};
        col = *col < Screen::cols ? std::optional<int>(*col + 1) : std::nullopt;
    }

    // Columns from..to of row r erased: they take the background in force,
    // and blink where erasing takes it; what else they take differs between
    // terminals, so only what counts is kept.
    void erased(int r, int from, int to, bool takes_blink);

    // Whether the attribute in force draws a blank of attribute target the
    // same: its background, and its blink where erasing takes blink.
    bool sgr_fits_blank(std::uint8_t target, bool takes_blink) const {
        if (!sgr || screen::background_of(*sgr) != screen::background_of(target)) return false;
        return !takes_blink || screen::blinks(*sgr) == screen::blinks(target);
    }
    // Whether erasing in the attribute in force gives blanks of attribute
    // target: its background, and blink off where erasing takes blink.
    bool sgr_can_erase(std::uint8_t target, bool takes_blink) const {
        if (!sgr || screen::background_of(*sgr) != screen::background_of(target)) return false;
        return !takes_blink || !screen::blinks(*sgr);
    }
};

}  // namespace terminal
