#include "terminal/renderer.hpp"

#include <algorithm>

namespace terminal {

using screen::background_of;
using screen::blinks;
using screen::Cell;
using screen::CursorStyle;
using screen::foreground_of;
using screen::Screen;

namespace {

// ANSI colour numbers for the PC palette: PC 1 is blue, ANSI 4 is blue.
constexpr std::array<std::uint8_t, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int fg_sgr(std::uint8_t attr) { return (foreground_of(attr) < 8 ? 30 : 90) + ansi_of_pc[attr & 7]; }
constexpr int bg_sgr(std::uint8_t attr) { return 40 + ansi_of_pc[background_of(attr)]; }

// The cursor shapes: DECSCUSR steady underline, and steady block as the
// nearest thing to the PC's lower half block; the Linux console has both.
std::string_view shape_sequence(CursorShapes shapes, CursorStyle style) {
    bool underline = style == CursorStyle::underline;
    if (shapes == CursorShapes::linux_console) return underline ? "\x1b[?2c" : "\x1b[?4c";
    return underline ? "\x1b[4 q" : "\x1b[2 q";
}

constexpr int max_rewrite = 8;  // cells worth re-sending instead of a cursor move

void append_int(std::string& out, int v) {
    char buf[12];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) out.push_back(buf[--n]);
}

int int_len(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

// CSI n <final>, with n left out when it is 1.
void append_csi_n(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) append_int(out, n);
    out.push_back(final);
}
int csi_n_len(int n) { return 3 + (n != 1 ? int_len(n) : 0); }

void append_cup(std::string& out, int row, int col) {
    out += "\x1b[";
    if (row != 1 || col != 1) append_int(out, row);
    if (col != 1) {
        out.push_back(';');
        append_int(out, col);
    }
    out.push_back('H');
}
int cup_len(int row, int col) {
    if (row == 1 && col == 1) return 3;
    return 3 + int_len(row) + (col != 1 ? 1 + int_len(col) : 0);
}

}  // namespace

std::string attribute_sgr(std::uint8_t attr) {
    std::string s = "\x1b[0;";
    if (blinks(attr)) s += "5;";
    append_int(s, fg_sgr(attr));
    s.push_back(';');
    append_int(s, bg_sgr(attr));
    s.push_back('m');
    return s;
}

std::string attribute_change(std::uint8_t from, std::uint8_t to) {
    if (from == to) return {};
    std::string s = "\x1b[";
    auto add = [&](int p) {
        if (s.size() > 2) s.push_back(';');
        append_int(s, p);
    };
    if (blinks(from) != blinks(to)) add(blinks(to) ? 5 : 25);
    if (foreground_of(from) != foreground_of(to)) add(fg_sgr(to));
    if (background_of(from) != background_of(to)) add(bg_sgr(to));
    s.push_back('m');
    std::string full = attribute_sgr(to);
    return full.size() < s.size() ? full : s;
}

std::string restore_sequence(CursorShapes shapes) {
    std::string s = "\x1b[0m";
    s += shapes == CursorShapes::linux_console ? "\x1b[?0c" : "\x1b[0 q";
    s += "\x1b[?25h";
    return s;
}

bool cell_is_blank(Cell c) {
    bool blank_glyph = c.ch == ' ' || c.ch == 0 || c.ch == 255;
    return blank_glyph && background_of(c.attr) == 0;
}

int view_top(const Screen& s, int term_rows) {
    if (term_rows >= Screen::rows) return 1;
    if (s.cursor_row() >= Screen::rows) return 2;
    if (s.cursor_row() <= 1) return 1;
    auto row_blank = [&](int r) {
        for (int c = 1; c <= Screen::cols; ++c)
            if (!cell_is_blank(s.cell(r, c))) return false;
        return true;
    };
    return !row_blank(Screen::rows) && row_blank(1) ? 2 : 1;
}

Renderer::Renderer(GlyphSet glyphs, TerminalCaps caps) : glyphs_(glyphs), caps_(caps), shapes_(caps.cursor_shapes) {
    for (int code = 0; code < 256; ++code)
        blank_glyph_[code] = glyph_bytes(glyphs_, static_cast<std::uint8_t>(code)) == " ";
}

void Renderer::invalidate() {
    valid_ = false;
    notice_ = false;
    shown_.forget();
}

// A blank shows only its background; its foreground shows only under a
// shown cursor, which terminals draw in the cell's colour. Blink shows on a
// blank where erasing takes it (the Linux console may show blink as a bright
// background); elsewhere a blinking blank looks like any other.
inline bool Renderer::differs(const std::optional<ShownCell>& f, Cell want, bool under_cursor) const {
    if (!f) return true;
    if (!blank(want.ch)) return f->ch != want.ch || f->attr != want.attr;
    if (!blank(f->ch) || background_of(f->attr) != background_of(want.attr)) return true;
    if (caps_.erase_takes_blink && blinks(f->attr) != blinks(want.attr)) return true;
    if (under_cursor) return !f->fg_known || foreground_of(f->attr) != foreground_of(want.attr);
    return false;
}

// The background a cell may be erased to, or none when it must be written:
// no erase on this terminal, not a blank, or a blinking blank where erasing
// would have to blink too.
inline std::optional<std::uint8_t> Renderer::erase_background(Cell c) const {
    if (!caps_.erases_in_background || !blank(c.ch)) return std::nullopt;
    if (caps_.erase_takes_blink && blinks(c.attr)) return std::nullopt;
    return static_cast<std::uint8_t>(background_of(c.attr));
}

void Renderer::draw_notice(TermSize size, std::string& out) {
    if (notice_) return;
    static constexpr std::string_view forms[] = {enlarge_notice, "Enlarge the terminal to 80x24", "Need 80x24",
                                                 "80x24"};
    std::string_view text = forms[std::size(forms) - 1];
    for (std::string_view f : forms) {
        if (static_cast<int>(f.size()) <= size.cols) {
            text = f;
            break;
        }
    }
    text = text.substr(0, static_cast<std::size_t>(size.cols));
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    append_cup(out, (size.rows + 1) / 2, (size.cols - static_cast<int>(text.size())) / 2 + 1);
    out += text;
    invalidate();
    notice_ = true;
    shown_.cursor_shown = false;
}

// Whether re-sending the shown cell in the attribute in force leaves it
// looking the same.
bool Renderer::rewritable(const TerminalState& t, int row, int col) const {
    const std::optional<ShownCell>& f = t.at(row, col);
    if (!f || !t.sgr) return false;
    if (!blank(f->ch)) return f->attr == *t.sgr;
    if (!t.sgr_fits_blank(f->attr, caps_.erase_takes_blink)) return false;
    return !cursor_cell(row, col) || (f->fg_known && foreground_of(f->attr) == foreground_of(*t.sgr));
}

// The shortest way along one row from column from_col (empty: unknown) to col.
Renderer::Across Renderer::plan_across(const TerminalState& t, int row, std::optional<int> from_col, int col) const {
    if (from_col == col) return {};
    Across best = col == 1 ? Across{ColWay::cr, 0, 1} : Across{ColWay::cr_cuf, col - 1, 1 + csi_n_len(col - 1)};
    auto consider = [&](ColWay way, int n, int len) {
        if (len < best.len) best = Across{way, n, len};
    };
    consider(ColWay::cha, col, csi_n_len(col));
    if (from_col && col > *from_col) {
        int k = col - *from_col;
        consider(ColWay::cuf, k, csi_n_len(k));
        if (k <= max_rewrite) {
            int len = 0;
            bool ok = true;
            for (int c = *from_col; c < col && ok; ++c) {
                ok = rewritable(t, row, c);
                if (ok) len += static_cast<int>(glyph_bytes(glyphs_, t.at(row, c)->ch).size());
            }
            if (ok) consider(ColWay::rewrite, k, len);
        }
    } else if (from_col) {
        int k = *from_col - col;
        if (k <= 2) consider(ColWay::bs, k, k);
        else consider(ColWay::cub, k, csi_n_len(k));
    }
    return best;
}

// The shortest of the ways from one place to another: CUP, which always
// works, or a move to the row and then along it. A line feed is sent alone
// only where it is known to keep the column; elsewhere output processing
// may bring a CR with it. IND and RI, a row down or up in two bytes, keep
// the column on every terminal since the VT100.
Renderer::Move Renderer::plan_move(const TerminalState& t, std::optional<int> from_row, std::optional<int> from_col,
                                   int row, int col) const {
    if (from_row == row && from_col == col) return {};
    Move best{RowWay::cup, 0, ColWay::stay, 0, cup_len(row, col)};
    auto consider = [&](RowWay way, int n, std::optional<int> col_after, int len) {
        Across a = plan_across(t, row, col_after, col);
        if (len + a.len < best.len) best = Move{way, n, a.way, a.n, len + a.len};
    };
    if (from_row == row) {
        consider(RowWay::stay, 0, from_col, 0);
        return best;
    }
    if (from_row && row > *from_row) {
        int k = row - *from_row;
        consider(RowWay::cr_lf, k, 1, 1 + k);
        if (lf_keeps_column_ && from_col) consider(RowWay::lf, k, from_col, k);
        consider(RowWay::cud, k, from_col, csi_n_len(k));
        if (k == 1) consider(RowWay::ind, k, from_col, 2);
    } else if (from_row) {
        int k = *from_row - row;
        consider(RowWay::cuu, k, from_col, csi_n_len(k));
        if (k == 1) consider(RowWay::ri, k, from_col, 2);
    }
    consider(RowWay::vpa, row, from_col, csi_n_len(row));
    return best;
}

void Renderer::move_to(TerminalState& t, int row, int col, std::string& out) const {
    if (t.row == row && t.col == col) return;
    const Move m = plan_move(t, t.row, t.col, row, col);
    switch (m.row_way) {
        // On the row already.
        case RowWay::stay: break;
        // Straight to the cell: nothing is left to do along the row.
        case RowWay::cup: append_cup(out, row, col); break;
        // Column 1 and down, whatever output processing makes of a line feed.
        case RowWay::cr_lf:
            out.push_back('\r');
            out.append(static_cast<std::size_t>(m.row_n), '\n');
            t.col = 1;
            break;
        // Down with the column kept: sent only where no CR comes with it.
        case RowWay::lf: out.append(static_cast<std::size_t>(m.row_n), '\n'); break;
        // One row down, the column kept: an escape no output processing touches.
        case RowWay::ind:
            out +=
                "\x1b"
                "D";
            break;
        // Down, the column kept.
        case RowWay::cud: append_csi_n(out, m.row_n, 'B'); break;
        // One row up, the column kept; it scrolls only from the top row, where no move up starts.
        case RowWay::ri:
            out +=
                "\x1b"
                "M";
            break;
        // Up, the column kept.
        case RowWay::cuu: append_csi_n(out, m.row_n, 'A'); break;
        // To the row by its number, the column kept: from an unknown row too.
        case RowWay::vpa: append_csi_n(out, m.row_n, 'd'); break;
    }
    t.row = row;
    switch (m.col_way) {
        // In the column already, or placed there by CUP.
        case ColWay::stay: break;
        // Column 1, from anywhere.
        case ColWay::cr: out.push_back('\r'); break;
        // Column 1, then forward: from a column unknown or far off.
        case ColWay::cr_cuf:
            out.push_back('\r');
            append_csi_n(out, m.col_n, 'C');
            break;
        // To the column by its number.
        case ColWay::cha: append_csi_n(out, m.col_n, 'G'); break;
        // Forward from a known column.
        case ColWay::cuf: append_csi_n(out, m.col_n, 'C'); break;
        // Forward by sending the cells on the way again, as they are shown.
        case ColWay::rewrite:
            while (*t.col < col) {
                out += glyph_bytes(glyphs_, t.at(row, *t.col)->ch);
                t.wrote(t.at(row, *t.col)->ch);
            }
            break;
        // Back a column or two, a byte each.
        case ColWay::bs: out.append(static_cast<std::size_t>(m.col_n), '\b'); break;
        // Back further.
        case ColWay::cub: append_csi_n(out, m.col_n, 'D'); break;
    }
    t.col = col;
}

void Renderer::set_sgr(TerminalState& t, std::uint8_t attr, std::string& out) {
    if (t.sgr == attr) return;
    out += t.sgr ? attribute_change(*t.sgr, attr) : attribute_sgr(attr);
    t.sgr = attr;
}

void Renderer::sgr_for_blank(TerminalState& t, std::uint8_t attr, std::string& out) const {
    if (!t.sgr_fits_blank(attr, caps_.erase_takes_blink)) set_sgr(t, attr, out);
}

void Renderer::sgr_for_erase(TerminalState& t, std::uint8_t attr, std::string& out) const {
    if (!t.sgr_can_erase(attr, caps_.erase_takes_blink)) set_sgr(t, attr, out);
}

void Renderer::put_cell(TerminalState& t, int row, int col, Cell c, std::string& out) const {
    move_to(t, row, col, out);
    set_sgr(t, c.attr, out);
    out += glyph_bytes(glyphs_, c.ch);
    t.wrote(c.ch);
}

// A blank needs only its background (and blink, where that shows): the
// attribute in force serves when it has them.
void Renderer::put_blank(TerminalState& t, int row, int col, Cell c, std::string& out) const {
    move_to(t, row, col, out);
    sgr_for_blank(t, c.attr, out);
    out.push_back(' ');
    t.wrote(' ');
}

// An erase sequence at (row, from) in a colour that erases to attr's
// background; it reaches to column to.
void Renderer::erase(TerminalState& t, int row, int from, int to, std::uint8_t attr, std::string_view csi,
                     std::string& out) const {
    move_to(t, row, from, out);
    sgr_for_erase(t, attr, out);
    out += csi;
    t.erased(row, from, to, caps_.erase_takes_blink);
}

void Renderer::take_frame(const Screen& s, int top) {
    for (int row = 1; row <= height_; ++row) {
        auto& want = want_[row - 1];
        auto& bg = erase_bg_[row - 1];
        for (int c = 1; c <= Screen::cols; ++c) {
            want[c - 1] = s.cell(row + top - 1, c);
            bg[c - 1] = erase_background(want[c - 1]);
        }
        // The cell under a shown cursor is written, so its foreground is known.
        if (cursor_ && cursor_->row == row) bg[cursor_->col - 1].reset();
        int start = Screen::cols + 1;
        while (start > 1 && bg[start - 2] && bg[start - 2] == bg[Screen::cols - 1]) --start;
        row_tail_[row - 1] = start;
    }
    // The view's tail: whole rows of one erase background, and the tail of the row above.
    tail_ = Place{height_ + 1, 1};
    const std::optional<std::uint8_t> bg = erase_bg_[height_ - 1][Screen::cols - 1];
    if (!bg) return;
    int r = height_;
    while (r >= 1 && row_tail_[r - 1] == 1 && erase_bg_[r - 1][0] == bg) --r;
    if (r >= 1 && erase_bg_[r - 1][Screen::cols - 1] == bg) tail_ = Place{r, row_tail_[r - 1]};
    else tail_ = Place{r + 1, 1};
}

// Where the whole view may be erased, the colour of most blanks is set and
// the screen erased in it, so that only the rest is drawn; elsewhere the
// terminal is cleared in its default colours and every cell is drawn.
void Renderer::first_frame(std::string& out) {
    shown_.row = shown_.col = 1;
    if (erase_screen_) {
        std::array<int, 8> count{};
        for (int row = 1; row <= height_; ++row)
            for (std::optional<std::uint8_t> bg : erase_bg_[row - 1])
                if (bg) ++count[*bg];
        auto most = std::max_element(count.begin(), count.end());
        if (*most > 0) {
            const auto bg = static_cast<std::uint8_t>(most - count.begin());
            std::uint8_t attr = 0;
            for (int row = 1, found = 0; row <= height_ && !found; ++row)
                for (int c = 1; c <= Screen::cols && !found; ++c)
                    if (erase_bg_[row - 1][c - 1] == bg) {
                        attr = want_[row - 1][c - 1].attr;
                        found = 1;
                    }
            out += attribute_sgr(attr);
            shown_.sgr = attr;
            out += "\x1b[H\x1b[2J";
            for (int row = 1; row <= height_; ++row) shown_.erased(row, 1, Screen::cols, caps_.erase_takes_blink);
            return;
        }
    }
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.sgr.reset();
    for (auto& row : shown_.rows) row.fill(std::nullopt);
}

// Which cells of the row from column from on look different from the
// model; whether any does.
bool Renderer::find_diff(const TerminalState& t, int row, int from, Diff& diff) const {
    const auto& want = want_[row - 1];
    const bool cursor_on_row = cursor_ && cursor_->row == row;
    bool any = false;
    for (int c = from; c <= Screen::cols; ++c) {
        diff[c - 1] = differs(t.at(row, c), want[c - 1], cursor_on_row && cursor_->col == c);
        any = any || diff[c - 1];
    }
    return any;
}

// Tries the row as it comes and, where the row ends in blanks that EL may
// erase, with EL sent early, at the start of each run of changed cells: the
// cells after it that are blanks then need nothing. The shortest wins. On
// the view's erasable tail ED is sent instead, which serves the rows below.
void Renderer::draw_row(int row, std::string& out) {
    Diff diff{};
    if (!find_diff(shown_, row, 1, diff)) return;
    if (!erase_rows_ || !erase_bg_[row - 1][Screen::cols - 1] || (erase_screen_ && row >= tail_.row)) {
        draw_row_from(shown_, row, std::nullopt, out);
        return;
    }
    // Each trial draws on a copy of the belief, thrown away after.
    auto cost = [&](std::optional<int> erase_at) {
        TerminalState trial = shown_;
        std::string bytes;
        draw_row_from(trial, row, erase_at, bytes);
        return bytes.size();
    };
    std::size_t best = cost(std::nullopt);
    std::optional<int> best_at;
    for (int c = 1; c < row_tail_[row - 1]; ++c) {
        if (!diff[c - 1] || (c > 1 && diff[c - 2])) continue;
        std::size_t n = cost(c);
        if (n < best) {
            best = n;
            best_at = c;
        }
    }
    draw_row_from(shown_, row, best_at, out);
}

inline bool Renderer::on_screen_tail(int row, int col) const {
    return erase_screen_ && (row > tail_.row || (row == tail_.row && col >= tail_.col));
}

inline Renderer::Fill Renderer::fill_of(int row, int col) const {
    const Cell w = want_[row - 1][col - 1];
    if (!erase_bg_[row - 1][col - 1]) return blank(w.ch) && !cursor_cell(row, col) ? Fill::blank : Fill::glyph;
    if (on_screen_tail(row, col)) return Fill::screen_tail;
    if (erase_rows_ && col >= row_tail_[row - 1]) return Fill::row_tail;
    return Fill::blank_run;
}

// The row's changed cells, with EL sent at column erase_at first (if any),
// drawn on the belief t.
void Renderer::draw_row_from(TerminalState& t, int row, std::optional<int> erase_at, std::string& out) const {
    const auto& want = want_[row - 1];
    Diff diff{};
    find_diff(t, row, 1, diff);
    for (int c = 1; c <= Screen::cols; ++c) {
        if (erase_at == c) {
            erase(t, row, c, Screen::cols, want[Screen::cols - 1].attr, "\x1b[K", out);
            find_diff(t, row, c, diff);
        }
        if (!diff[c - 1]) continue;
        const Cell w = want[c - 1];
        // ED or EL may start anywhere on the erasable tail before the
        // changed cell: where the cursor already is, if it is there.
        auto erase_from = [&](int tail) { return t.row == row && t.col && *t.col >= tail && *t.col < c ? *t.col : c; };
        switch (fill_of(row, c)) {
            // A character, or the blank under a shown cursor: in its own attribute.
            case Fill::glyph: put_cell(t, row, c, w, out); break;
            // A blank that may not be erased: in any attribute of its background.
            case Fill::blank: put_blank(t, row, c, w, out); break;
            // On the view's erasable tail: ED, which serves the rows below too.
            case Fill::screen_tail:
                erase(t, row, erase_from(row > tail_.row ? 1 : tail_.col), Screen::cols, w.attr, "\x1b[J", out);
                for (int r = row + 1; r <= height_; ++r) t.erased(r, 1, Screen::cols, caps_.erase_takes_blink);
                return;
            // On the row's erasable tail: EL.
            case Fill::row_tail:
                erase(t, row, erase_from(row_tail_[row - 1]), Screen::cols, w.attr, "\x1b[K", out);
                return;
            // Blanks of one background inside the row: ECH or blanks.
            case Fill::blank_run: c = draw_blank_run(t, row, c, diff, out); break;
        }
    }
}

// The run of blanks of one background from column c to its last changed
// cell: erased (ECH, the cursor stays) when that and the longer move after
// it cost less than writing it. Gives the run's last column.
int Renderer::draw_blank_run(TerminalState& t, int row, int c, const Diff& diff, std::string& out) const {
    const auto& want = want_[row - 1];
    const auto& bg = erase_bg_[row - 1];
    int end = c;
    while (end < Screen::cols && bg[end] == bg[c - 1]) ++end;
    int last = c;
    for (int x = c; x <= end; ++x)
        if (diff[x - 1]) last = x;
    const int n = last - c + 1;
    std::optional<int> next;
    for (int x = last + 1; x <= Screen::cols && !next; ++x)
        if (diff[x - 1]) next = x;
    int erase_cost = csi_n_len(n);
    if (next) erase_cost += move_cost(t, row, c, *next) - move_cost(t, row, last + 1, *next);
    if (erase_cost < n) {
        std::string ech;
        append_csi_n(ech, n, 'X');
        erase(t, row, c, last, want[c - 1].attr, ech, out);
    } else {
        for (int x = c; x <= last; ++x) put_blank(t, row, x, want[x - 1], out);
    }
    return last;
}

void Renderer::finish_cursor(const Screen& s, int top, std::string& out) {
    CursorStyle style = s.cursor_style();
    if (style == CursorStyle::hidden) {
        // A hidden cursor stays where drawing left it; it is placed when shown.
        if (shown_.cursor_shown != false) out += "\x1b[?25l";
        shown_.cursor_shown = false;
        return;
    }
    int row = std::clamp(s.cursor_row() - top + 1, 1, Screen::rows);
    int col = std::clamp(s.cursor_col(), 1, Screen::cols);  // a full row shows the mark on column 80
    move_to(shown_, row, col, out);
    if (shown_.shape != style) {
        out += shape_sequence(shapes_, style);
        shown_.shape = style;
    }
    if (shown_.cursor_shown != true) out += "\x1b[?25h";
    shown_.cursor_shown = true;
}

std::string Renderer::cursor_place(const Screen& s) const {
    if (!valid_ || notice_) return {};
    int top = view_top(s, size_.rows);
    std::string out;
    append_cup(out, std::clamp(s.cursor_row() - top + 1, 1, Screen::rows), std::clamp(s.cursor_col(), 1, Screen::cols));
    return out;
}

void Renderer::render(const Screen& s, TermSize size, std::string& out) {
    if (size.rows <= 0 || size.cols <= 0) size = TermSize{};
    if (size != size_) {
        invalidate();
        size_ = size;
    }
    if (!view_fits(size)) {
        draw_notice(size, out);
        return;
    }
    if (notice_) invalidate();

    height_ = std::min(size.rows, Screen::rows);
    const int top = view_top(s, size.rows);
    // Erasing past the view would paint the rest of a larger terminal.
    erase_rows_ = caps_.erases_in_background && size.cols == Screen::cols;
    erase_screen_ = erase_rows_ && size.rows == height_;
    cursor_.reset();
    if (s.cursor_style() != CursorStyle::hidden)
        cursor_ =
            Place{std::clamp(s.cursor_row() - top + 1, 1, Screen::rows), std::clamp(s.cursor_col(), 1, Screen::cols)};
    take_frame(s, top);
    if (!valid_) first_frame(out);
    for (int row = 1; row <= height_; ++row) draw_row(row, out);
    valid_ = true;
    finish_cursor(s, top, out);
}

}  // namespace terminal
