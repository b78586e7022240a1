// Turns the cell model into terminal bytes. The renderer remembers what the
// terminal shows and sends only what differs from the model: the changed
// cells, the cheapest cursor moves, an SGR only where the attribute changes,
// and at the end the cursor's place, visibility and shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminal/cp437.hpp"
#include "console/screen/screen.hpp"
#include "console/terminal/terminal_caps.hpp"

namespace console {

struct TermSize {
    int rows = Screen::rows;
    int cols = Screen::cols;
    friend bool operator==(TermSize, TermSize) = default;
};

// Colours reset, cursor in the terminal's default shape, cursor shown: what
// the terminal gets on the way out.
std::string restore_sequence(CursorShapes shapes);

// Shown instead of the model while the terminal is too small for the view;
// shorter forms are used when the terminal is narrower than the text.
inline constexpr std::string_view enlarge_notice = "Please enlarge the terminal to 80x25 (80x24 will do)";

// The smallest terminal that shows the view: 80 columns and 24 rows.
constexpr bool view_fits(TermSize t) { return t.cols >= Screen::cols && t.rows >= Screen::rows - 1; }

// The bytes that set a cell attribute from a clean state: SGR 0, then blink,
// foreground and background, so nothing of the previous attribute stays.
std::string attribute_sgr(std::uint8_t attr);

// The first model row shown on a terminal with term_rows rows. A 24-row
// terminal shows rows 2..25 while the cursor is on row 25, or while row 25
// shows something and row 1 shows nothing (and the cursor is not on it).
int view_top(const Screen& s, int term_rows);

// Whether a cell shows nothing: a blank glyph on a black background.
bool cell_is_blank(Cell c);

class Renderer {
public:
    explicit Renderer(GlyphSet glyphs = GlyphSet::utf8, TerminalCaps caps = {})
        : glyphs_(glyphs), caps_(caps), shapes_(caps.cursor_shapes) {}

    // Appends the bytes that bring the terminal from what it shows to the
    // model. A size with no rows or columns counts as 80x25.
    void render(const Screen& s, TermSize size, std::string& out);
    std::string render(const Screen& s, TermSize size = {}) {
        std::string out;
        render(s, size, out);
        return out;
    }

    // The terminal's contents and modes are unknown (a resize, a resume, the
    // start): the next frame clears it and draws everything.
    void invalidate();

    bool showing_notice() const { return notice_; }

private:
    void draw_notice(TermSize size, std::string& out);
    void move_to(int row, int col, std::string& out);
    void put_cell(int row, int col, Cell c, std::string& out);
    void finish_cursor(const Screen& s, int top, std::string& out);

    GlyphSet glyphs_;
    TerminalCaps caps_;
    CursorShapes shapes_;
    bool valid_ = false;   // front_ holds what the terminal shows
    bool notice_ = false;  // the terminal shows the size notice
    TermSize size_{0, 0};
    // What each terminal row 1..25 shows in columns 1..80.
    std::array<std::array<Cell, Screen::cols>, Screen::rows> front_{};
    // Terminal state; 0 or -1 means unknown.
    int cur_row_ = 0;
    int cur_col_ = 0;  // unknown after column 80 (pending wrap or beyond)
    int sgr_ = -1;     // attribute in force, -1 for none of ours
    int visible_ = -1; // 0 hidden, 1 shown
    int shape_ = -1;   // cursor style whose shape is in force
};

}  // namespace console
