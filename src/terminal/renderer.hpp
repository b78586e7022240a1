// Turns the cell model into terminal bytes. The renderer remembers what the
// terminal shows and sends only what looks different from the model: the
// changed cells, runs of blanks erased where the terminal erases in the
// background colour, the cheapest cursor moves, only the SGR parameters that
// change, and the cursor's place, visibility and shape. A frame in which
// nothing visible changed is empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/screen.hpp"
#include "terminal/cp437.hpp"
#include "terminal/terminal_caps.hpp"
#include "terminal/terminal_state.hpp"

namespace terminal {

using screen::Cell;
using screen::Screen;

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

// The shortest SGR that turns attribute from into attribute to: only the
// parameters that change, or the full form when that is shorter.
std::string attribute_change(std::uint8_t from, std::uint8_t to);

// The first model row shown on a terminal with term_rows rows. A 24-row
// terminal shows rows 2..25 while the cursor is on row 25, or while row 25
// shows something and row 1 shows nothing (and the cursor is not on it).
int view_top(const Screen& s, int term_rows);

// Whether a cell shows nothing: a blank glyph on a black background.
bool cell_is_blank(Cell c);

class Renderer {
public:
    explicit Renderer(GlyphSet glyphs = GlyphSet::utf8, TerminalCaps caps = {});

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

    // Whether a line feed reaches the terminal as it is and keeps the
    // column: no output processing turns it into CR LF. Off by default.
    void set_line_feed_keeps_column(bool on) { lf_keeps_column_ = on; }

    // A cursor move to where the model has the cursor on the last frame's
    // view, for the way out: a hidden cursor stays where drawing left it.
    // Empty while no view is shown (before the first frame, the notice).
    std::string cursor_place(const Screen& s) const;

private:
    // A cell of the view, 1-based.
    struct Place {
        int row = 1;
        int col = 1;
        friend bool operator==(Place, Place) = default;
    };
    // How the cursor gets to the target's row. CUP goes straight to the
    // target; the others leave the column to a move along the row.
    enum class RowWay : std::uint8_t { stay, cup, cr_lf, lf, ind, cud, ri, cuu, vpa };
    // How the cursor gets along the row to the target's column.
    enum class ColWay : std::uint8_t { stay, cr, cr_cuf, cha, cuf, rewrite, bs, cub };
    // A move: to the row, then along it; its length in bytes.
    struct Move {
        RowWay row_way = RowWay::stay;
        int row_n = 0;  // the count or row the way sends
        ColWay col_way = ColWay::stay;
        int col_n = 0;  // the count or column the way sends
        int len = 0;    // bytes
    };
    // The move along the row alone.
    struct Across {
        ColWay way = ColWay::stay;
        int n = 0;
        int len = 0;
    };
    // What a changed cell takes, each case described in draw_row_from.
    enum class Fill : std::uint8_t { glyph, blank, screen_tail, row_tail, blank_run };

    bool blank(std::uint8_t ch) const { return blank_glyph_[ch]; }
    bool cursor_cell(int row, int col) const { return cursor_ == Place{row, col}; }
    bool differs(const std::optional<ShownCell>& f, Cell want, bool under_cursor) const;
    std::optional<std::uint8_t> erase_background(Cell c) const;
    bool on_screen_tail(int row, int col) const;
    Fill fill_of(int row, int col) const;

    void take_frame(const Screen& s, int top);
    void first_frame(std::string& out);
    void draw_row(int row, std::string& out);
    using Diff = std::array<bool, Screen::cols>;  // a row's cells that look different from the model
    bool find_diff(const TerminalState& t, int row, int from, Diff& diff) const;
    void draw_row_from(TerminalState& t, int row, std::optional<int> erase_at, std::string& out) const;
    int draw_blank_run(TerminalState& t, int row, int c, const Diff& diff, std::string& out) const;
    void draw_notice(TermSize size, std::string& out);

    // Planning: the shortest ways, from what the terminal is believed to show.
    bool rewritable(const TerminalState& t, int row, int col) const;
    Across plan_across(const TerminalState& t, int row, std::optional<int> from_col, int col) const;
    Move plan_move(const TerminalState& t, std::optional<int> from_row, std::optional<int> from_col, int row,
                   int col) const;
    int move_cost(const TerminalState& t, int row, int from_col, int col) const {
        return plan_move(t, row, from_col, row, col).len;
    }

    // Writing: the bytes, and the belief brought up to date with them.
    void move_to(TerminalState& t, int row, int col, std::string& out) const;
    static void set_sgr(TerminalState& t, std::uint8_t attr, std::string& out);
    void sgr_for_blank(TerminalState& t, std::uint8_t attr, std::string& out) const;
    void sgr_for_erase(TerminalState& t, std::uint8_t attr, std::string& out) const;
    void put_cell(TerminalState& t, int row, int col, Cell c, std::string& out) const;
    void put_blank(TerminalState& t, int row, int col, Cell c, std::string& out) const;
    void erase(TerminalState& t, int row, int from, int to, std::uint8_t attr, std::string_view csi,
               std::string& out) const;
    void finish_cursor(const Screen& s, int top, std::string& out);

    GlyphSet glyphs_;
    TerminalCaps caps_;
    CursorShapes shapes_;
    std::array<bool, 256> blank_glyph_{};  // the glyph is exactly one blank
    bool lf_keeps_column_ = false;
    bool valid_ = false;   // shown_ holds what the terminal shows
    bool notice_ = false;  // the terminal shows the size notice
    TermSize size_{0, 0};
    bool erase_rows_ = false;    // EL reaches only the view: 80 columns
    bool erase_screen_ = false;  // ED reaches only the view: 80 columns, no rows below
    TerminalState shown_;
    // This frame: the model rows on the view; the background each cell may
    // be erased to (empty: it must be written); where each row's erasable
    // tail starts; where the view's erasable tail starts; the shown
    // cursor's cell (empty: hidden).
    int height_ = Screen::rows;
    std::array<std::array<Cell, Screen::cols>, Screen::rows> want_{};
    std::array<std::array<std::optional<std::uint8_t>, Screen::cols>, Screen::rows> erase_bg_{};
    std::array<int, Screen::rows> row_tail_{};
    Place tail_{};
    std::optional<Place> cursor_;
};

}  // namespace terminal
