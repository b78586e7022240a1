// Turns the cell model into terminal bytes. The renderer remembers what the
// terminal shows and sends only what looks different from the model: the
// changed cells, runs of blanks erased where the terminal erases in the
// background colour, the cheapest cursor moves, only the SGR parameters that
// change, and the cursor's place, visibility and shape. A frame in which
// nothing visible changed is empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/cp437.hpp"
#include "screen/screen.hpp"
#include "terminal/terminal_caps.hpp"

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
    // What one terminal cell shows. An erased cell's foreground is whatever
    // the terminal gives erased cells: it counts only under a shown cursor.
    struct Shown {
        std::uint8_t ch = ' ';
        std::uint8_t attr = 0;
        bool known = false;     // false: anything at all (the start, default colours)
        bool fg_known = false;  // attr's foreground is the cell's
    };
    using Row = std::array<Shown, Screen::cols>;

    bool blank(std::uint8_t ch) const { return blank_glyph_[ch]; }
    bool differs(const Shown& f, Cell want, bool cursor_cell) const;
    int erase_key(Cell c) const;
    bool sgr_fits_blank(std::uint8_t attr) const;
    bool sgr_can_erase(std::uint8_t attr) const;

    void take_frame(const Screen& s, int top);
    void first_frame(std::string& out);
    void draw_row(int row, std::string& out);
    void draw_row_from(int row, int erase_at, std::string& out);
    void draw_notice(TermSize size, std::string& out);
    enum class Way : std::uint8_t { none, cup, cr_lf, lf, down, up, vpa, forward, rewrite, back, cr_forward, cha };
    // A move: first to the row (or CUP straight there), then along it.
    struct Move {
        Way down = Way::none;
        int down_n = 0;
        Way across = Way::none;
        int across_n = 0;
        int len = 0;
    };
    int plan_across(int row, int from_col, int col, Way& way, int& n) const;
    Move plan_move(int from_row, int from_col, int row, int col) const;
    int move_cost(int from_row, int from_col, int row, int col) const {
        return plan_move(from_row, from_col, row, col).len;
    }
    bool rewritable(int row, int col) const;
    void move_to(int row, int col, std::string& out);
    void set_sgr(std::uint8_t attr, std::string& out);
    void sgr_for_blank(std::uint8_t attr, std::string& out);
    void sgr_for_erase(std::uint8_t attr, std::string& out);
    void put_cell(int row, int col, Cell c, std::string& out);
    void put_blank(int row, int col, Cell c, std::string& out);
    void mark_erased(int row, int from, int to);
    void finish_cursor(const Screen& s, int top, std::string& out);

    GlyphSet glyphs_;
    TerminalCaps caps_;
    CursorShapes shapes_;
    std::array<bool, 256> blank_glyph_{};  // the glyph is exactly one blank
    bool lf_keeps_column_ = false;
    bool valid_ = false;   // front_ holds what the terminal shows
    bool notice_ = false;  // the terminal shows the size notice
    TermSize size_{0, 0};
    bool erase_rows_ = false;    // EL reaches only the view: 80 columns
    bool erase_screen_ = false;  // ED reaches only the view: 80 columns, no rows below
    // What each terminal row 1..25 shows in columns 1..80.
    std::array<Row, Screen::rows> front_{};
    // Terminal state; 0 or -1 means unknown.
    int cur_row_ = 0;
    int cur_col_ = 0;  // unknown after column 80 (pending wrap or beyond)
    int sgr_ = -1;     // attribute in force, -1 for none of ours
    int visible_ = -1; // 0 hidden, 1 shown
    int shape_ = -1;   // cursor style whose shape is in force
    // This frame: the model rows on the view, their erase keys (see
    // erase_key), where each row's erasable tail starts and where the
    // view's erasable tail starts.
    int height_ = Screen::rows;
    std::array<std::array<Cell, Screen::cols>, Screen::rows> want_{};
    std::array<std::array<std::int8_t, Screen::cols>, Screen::rows> key_{};
    std::array<int, Screen::rows> row_tail_{};
    int tail_row_ = 0;
    int tail_col_ = 0;
    int cursor_row_ = 0;  // the shown cursor's cell on this frame, 0 if hidden
    int cursor_col_ = 0;
};

}  // namespace terminal
