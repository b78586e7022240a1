#include "terminal/renderer.hpp"

#include <algorithm>

namespace terminal {

using screen::Cell;
using screen::CursorStyle;
using screen::Screen;

namespace {

// ANSI colour numbers for the PC palette: PC 1 is blue, ANSI 4 is blue.
constexpr std::array<std::uint8_t, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int fg_of(int attr) { return attr & 0x0F; }
constexpr int bg_of(int attr) { return (attr >> 4) & 0x07; }
constexpr bool blink_of(int attr) { return (attr & 0x80) != 0; }
constexpr int fg_sgr(int attr) { return (fg_of(attr) < 8 ? 30 : 90) + ansi_of_pc[attr & 7]; }
constexpr int bg_sgr(int attr) { return 40 + ansi_of_pc[bg_of(attr)]; }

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
    if (blink_of(attr)) s += "5;";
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
    if (blink_of(from) != blink_of(to)) add(blink_of(to) ? 5 : 25);
    if (fg_of(from) != fg_of(to)) add(fg_sgr(to));
    if (bg_of(from) != bg_of(to)) add(bg_sgr(to));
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
    return blank_glyph && (c.attr & 0x70) == 0;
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
    cur_row_ = cur_col_ = 0;
    sgr_ = -1;
    visible_ = -1;
    shape_ = -1;
}

// A blank shows only its background; its foreground shows only under a
// shown cursor, which terminals draw in the cell's colour. Blink shows on a
// blank where erasing takes it (the Linux console may show blink as a bright
// background); elsewhere a blinking blank looks like any other.
bool Renderer::differs(const Shown& f, Cell want, bool cursor_cell) const {
    if (!f.known) return true;
    if (!blank(want.ch)) return f.ch != want.ch || f.attr != want.attr;
    if (!blank(f.ch) || bg_of(f.attr) != bg_of(want.attr)) return true;
    if (caps_.erase_takes_blink && blink_of(f.attr) != blink_of(want.attr)) return true;
    if (cursor_cell) return !f.fg_known || fg_of(f.attr) != fg_of(want.attr);
    return false;
}

// The background a cell may be erased to, or -1 when it must be written:
// no erase on this terminal, not a blank, or a blinking blank where erasing
// would have to blink too.
int Renderer::erase_key(Cell c) const {
    if (!caps_.erases_in_background || !blank(c.ch)) return -1;
    if (caps_.erase_takes_blink && blink_of(c.attr)) return -1;
    return bg_of(c.attr);
}

bool Renderer::sgr_fits_blank(std::uint8_t target) const {
    if (sgr_ < 0 || bg_of(sgr_) != bg_of(target)) return false;
    return !caps_.erase_takes_blink || blink_of(sgr_) == blink_of(target);
}

bool Renderer::sgr_can_erase(std::uint8_t target) const {
    if (sgr_ < 0 || bg_of(sgr_) != bg_of(target)) return false;
    return !caps_.erase_takes_blink || !blink_of(sgr_);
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
    visible_ = 0;
}

// Whether re-sending the shown cell in the attribute in force leaves it
// looking the same.
bool Renderer::rewritable(int row, int col) const {
    const Shown& f = front_[row - 1][col - 1];
    if (!f.known || sgr_ < 0) return false;
    if (!blank(f.ch)) return f.attr == sgr_;
    if (!sgr_fits_blank(f.attr)) return false;
    bool cursor_cell = row == cursor_row_ && col == cursor_col_;
    return !cursor_cell || (f.fg_known && fg_of(f.attr) == fg_of(sgr_));
}

// The shortest way along one row from column from_col (0: unknown) to col.
int Renderer::plan_across(int row, int from_col, int col, Way& way, int& n) const {
    way = Way::none;
    n = 0;
    if (from_col == col) return 0;
    way = Way::cr_forward;
    n = col - 1;
    int best = 1 + (col > 1 ? csi_n_len(col - 1) : 0);
    auto consider = [&](Way w, int len, int count) {
        if (len < best) {
            way = w;
            best = len;
            n = count;
        }
    };
    consider(Way::cha, csi_n_len(col), col);
    if (from_col != 0 && col > from_col) {
        int k = col - from_col;
        consider(Way::forward, csi_n_len(k), k);
        if (k <= max_rewrite) {
            int len = 0;
            bool ok = true;
            for (int c = from_col; c < col && ok; ++c) {
                ok = rewritable(row, c);
                len += static_cast<int>(glyph_bytes(glyphs_, front_[row - 1][c - 1].ch).size());
            }
            if (ok) consider(Way::rewrite, len, k);
        }
    } else if (from_col != 0 && col < from_col) {
        int k = from_col - col;
        consider(Way::back, k <= 2 ? k : csi_n_len(k), k);
    }
    return best;
}

// The shortest of the ways from one place to another: CUP, which always
// works, or a move to the row (CR LF, LF, CUD, CUU, VPA) and then along it.
// A line feed is sent alone only where it is known to keep the column;
// elsewhere output processing may bring a CR with it.
Renderer::Move Renderer::plan_move(int from_row, int from_col, int row, int col) const {
    Move best;
    if (from_row == row && from_col == col) return best;
    best.down = Way::cup;
    best.len = cup_len(row, col);
    auto consider = [&](Way down, int k, int col_after, int extra) {
        Move m;
        m.down = down;
        m.down_n = k;
        m.len = extra + plan_across(row, col_after, col, m.across, m.across_n);
        if (m.len < best.len) best = m;
    };
    if (from_row == row) {
        consider(Way::none, 0, from_col, 0);
        return best;
    }
    if (from_row != 0 && row > from_row) {
        int k = row - from_row;
        consider(Way::cr_lf, k, 1, 1 + k);
        if (lf_keeps_column_ && from_col != 0) consider(Way::lf, k, from_col, k);
        consider(Way::down, k, from_col, csi_n_len(k));
    } else if (from_row != 0) {
        int k = from_row - row;
        consider(Way::up, k, from_col, csi_n_len(k));
    }
    consider(Way::vpa, row, from_col, csi_n_len(row));
    return best;
}

void Renderer::move_to(int row, int col, std::string& out) {
    Move m = plan_move(cur_row_, cur_col_, row, col);
    switch (m.down) {
        case Way::cup:
            append_cup(out, row, col);
            cur_row_ = row;
            cur_col_ = col;
            return;
        case Way::cr_lf:
            out.push_back('\r');
            out.append(static_cast<std::size_t>(m.down_n), '\n');
            cur_col_ = 1;
            break;
        case Way::lf: out.append(static_cast<std::size_t>(m.down_n), '\n'); break;
        case Way::down: append_csi_n(out, m.down_n, 'B'); break;
        case Way::up: append_csi_n(out, m.down_n, 'A'); break;
        case Way::vpa: append_csi_n(out, m.down_n, 'd'); break;
        default: break;
    }
    cur_row_ = row;
    switch (m.across) {
        case Way::forward: append_csi_n(out, m.across_n, 'C'); break;
        case Way::rewrite:
            for (int c = cur_col_; c < col; ++c) {
                Shown& f = front_[row - 1][c - 1];
                out += glyph_bytes(glyphs_, f.ch);
                f.attr = static_cast<std::uint8_t>(sgr_);
                f.fg_known = true;
            }
            break;
        case Way::back:
            if (m.across_n <= 2)
                out.append(static_cast<std::size_t>(m.across_n), '\b');
            else
                append_csi_n(out, m.across_n, 'D');
            break;
        case Way::cr_forward:
            out.push_back('\r');
            if (m.across_n > 0) append_csi_n(out, m.across_n, 'C');
            break;
        case Way::cha: append_csi_n(out, m.across_n, 'G'); break;
        default: break;
    }
    cur_col_ = col;
}

void Renderer::set_sgr(std::uint8_t attr, std::string& out) {
    if (sgr_ == attr) return;
    out += sgr_ < 0 ? attribute_sgr(attr) : attribute_change(static_cast<std::uint8_t>(sgr_), attr);
    sgr_ = attr;
}

void Renderer::sgr_for_blank(std::uint8_t attr, std::string& out) {
    if (!sgr_fits_blank(attr)) set_sgr(attr, out);
}

void Renderer::sgr_for_erase(std::uint8_t attr, std::string& out) {
    if (!sgr_can_erase(attr)) set_sgr(attr, out);
}

void Renderer::put_cell(int row, int col, Cell c, std::string& out) {
    move_to(row, col, out);
    set_sgr(c.attr, out);
    out += glyph_bytes(glyphs_, c.ch);
    front_[row - 1][col - 1] = Shown{c.ch, c.attr, true, true};
    // After column 80 the terminal either waits to wrap or stands beyond the
    // view; either way only absolute or CR-based moves are safe.
    cur_col_ = col < Screen::cols ? col + 1 : 0;
}

// A blank needs only its background (and blink, where that shows): the
// attribute in force serves when it has them.
void Renderer::put_blank(int row, int col, Cell c, std::string& out) {
    move_to(row, col, out);
    sgr_for_blank(c.attr, out);
    out.push_back(' ');
    front_[row - 1][col - 1] = Shown{' ', static_cast<std::uint8_t>(sgr_), true, true};
    cur_col_ = col < Screen::cols ? col + 1 : 0;
}

// Erased cells take the background in force; what else they take (the
// foreground, blink) differs between terminals, so only what counts is kept.
void Renderer::mark_erased(int row, int from, int to) {
    auto attr = static_cast<std::uint8_t>(sgr_ & (caps_.erase_takes_blink ? 0xFF : 0x7F));
    for (int c = from; c <= to; ++c) front_[row - 1][c - 1] = Shown{' ', attr, true, false};
}

void Renderer::take_frame(const Screen& s, int top) {
    for (int row = 1; row <= height_; ++row) {
        auto& want = want_[row - 1];
        auto& key = key_[row - 1];
        for (int c = 1; c <= Screen::cols; ++c) {
            want[c - 1] = s.cell(row + top - 1, c);
            // The cell under a shown cursor is written, so its foreground is known.
            bool cursor_cell = row == cursor_row_ && c == cursor_col_;
            key[c - 1] = static_cast<std::int8_t>(cursor_cell ? -1 : erase_key(want[c - 1]));
        }
        int start = Screen::cols + 1;
        while (start > 1 && key[start - 2] >= 0 && key[start - 2] == key[Screen::cols - 1]) --start;
        row_tail_[row - 1] = start;
    }
    // The view's tail: whole rows of one erase key, and the tail of the row above.
    tail_row_ = height_ + 1;
    tail_col_ = 1;
    const int k = key_[height_ - 1][Screen::cols - 1];
    if (k < 0) return;
    int r = height_;
    while (r >= 1 && row_tail_[r - 1] == 1 && key_[r - 1][0] == k) --r;
    if (r >= 1 && key_[r - 1][Screen::cols - 1] == k) {
        tail_row_ = r;
        tail_col_ = row_tail_[r - 1];
    } else {
        tail_row_ = r + 1;
    }
}

// Where the whole view may be erased, the colour of most blanks is set and
// the screen erased in it, so that only the rest is drawn; elsewhere the
// terminal is cleared in its default colours and every cell is drawn.
void Renderer::first_frame(std::string& out) {
    cur_row_ = cur_col_ = 1;
    if (erase_screen_) {
        std::array<int, 8> count{};
        for (int row = 1; row <= height_; ++row)
            for (std::int8_t k : key_[row - 1])
                if (k >= 0) ++count[static_cast<std::size_t>(k)];
        auto most = std::max_element(count.begin(), count.end());
        if (*most > 0) {
            int k = static_cast<int>(most - count.begin());
            std::uint8_t attr = 0;
            for (int row = 1, found = 0; row <= height_ && !found; ++row)
                for (int c = 1; c <= Screen::cols && !found; ++c)
                    if (key_[row - 1][c - 1] == k) {
                        attr = want_[row - 1][c - 1].attr;
                        found = 1;
                    }
            out += attribute_sgr(attr);
            sgr_ = attr;
            out += "\x1b[H\x1b[2J";
            for (int row = 1; row <= height_; ++row) mark_erased(row, 1, Screen::cols);
            return;
        }
    }
    out += "\x1b[0m\x1b[H\x1b[2J";
    sgr_ = -1;
    for (auto& row : front_) row.fill(Shown{});
}

// Tries the row as it comes and, where the row ends in blanks that EL may
// erase, with EL sent early, at the start of each run of changed cells: the
// cells after it that are blanks then need nothing. The shortest wins. On
// the view's erasable tail ED is sent instead, which serves the rows below.
void Renderer::draw_row(int row, std::string& out) {
    const auto& key = key_[row - 1];
    std::array<bool, Screen::cols> diff{};
    bool any = false;
    for (int c = 1; c <= Screen::cols; ++c) {
        diff[c - 1] = differs(front_[row - 1][c - 1], want_[row - 1][c - 1], row == cursor_row_ && c == cursor_col_);
        any = any || diff[c - 1];
    }
    if (!any) return;
    if (!erase_rows_ || key[Screen::cols - 1] < 0 || (erase_screen_ && row >= tail_row_)) {
        draw_row_from(row, 0, out);
        return;
    }
    const Row saved_front = front_[row - 1];
    const int saved_row = cur_row_, saved_col = cur_col_, saved_sgr = sgr_;
    auto cost = [&](int erase_at) {
        std::string trial;
        draw_row_from(row, erase_at, trial);
        front_[row - 1] = saved_front;
        cur_row_ = saved_row;
        cur_col_ = saved_col;
        sgr_ = saved_sgr;
        return trial.size();
    };
    std::size_t best = cost(0);
    int best_at = 0;
    for (int c = 1; c < row_tail_[row - 1]; ++c) {
        if (!diff[c - 1] || (c > 1 && diff[c - 2])) continue;
        std::size_t n = cost(c);
        if (n < best) {
            best = n;
            best_at = c;
        }
    }
    draw_row_from(row, best_at, out);
}

// The row's changed cells, with EL sent at column erase_at first (0: none).
void Renderer::draw_row_from(int row, int erase_at, std::string& out) {
    const auto& want = want_[row - 1];
    const auto& key = key_[row - 1];
    std::array<bool, Screen::cols> diff{};
    auto find_diff = [&](int from) {
        for (int c = from; c <= Screen::cols; ++c)
            diff[c - 1] = differs(front_[row - 1][c - 1], want[c - 1], row == cursor_row_ && c == cursor_col_);
    };
    find_diff(1);
    for (int c = 1; c <= Screen::cols; ++c) {
        if (c == erase_at) {
            move_to(row, c, out);
            sgr_for_erase(want[Screen::cols - 1].attr, out);
            out += "\x1b[K";
            mark_erased(row, c, Screen::cols);
            find_diff(c);
        }
        if (!diff[c - 1]) continue;
        const Cell w = want[c - 1];
        const int k = key[c - 1];
        if (k < 0) {
            if (blank(w.ch) && !(row == cursor_row_ && c == cursor_col_))
                put_blank(row, c, w, out);
            else
                put_cell(row, c, w, out);
            continue;
        }
        // ED or EL may start anywhere on the erasable tail before the
        // changed cell: where the cursor already is, if it is there.
        auto erase_from = [&](int tail) {
            return cur_row_ == row && cur_col_ >= tail && cur_col_ < c ? cur_col_ : c;
        };
        if (erase_screen_ && (row > tail_row_ || (row == tail_row_ && c >= tail_col_))) {
            int from = erase_from(row > tail_row_ ? 1 : tail_col_);
            move_to(row, from, out);
            sgr_for_erase(w.attr, out);
            out += "\x1b[J";
            mark_erased(row, from, Screen::cols);
            for (int r = row + 1; r <= height_; ++r) mark_erased(r, 1, Screen::cols);
            return;
        }
        if (erase_rows_ && c >= row_tail_[row - 1]) {
            int from = erase_from(row_tail_[row - 1]);
            move_to(row, from, out);
            sgr_for_erase(w.attr, out);
            out += "\x1b[K";
            mark_erased(row, from, Screen::cols);
            return;
        }
        // A run of blanks of one background: erased (ECH, the cursor stays)
        // when that and the longer move after it cost less than writing it.
        int end = c;
        while (end < Screen::cols && key[end] == k) ++end;
        int last = c;
        for (int x = c; x <= end; ++x)
            if (diff[x - 1]) last = x;
        int n = last - c + 1;
        int next = 0;
        for (int x = last + 1; x <= Screen::cols && next == 0; ++x)
            if (diff[x - 1]) next = x;
        int erase_cost = csi_n_len(n);
        if (next != 0)
            erase_cost += move_cost(row, c, row, next) - move_cost(row, last + 1, row, next);
        if (erase_cost < n) {
            move_to(row, c, out);
            sgr_for_erase(w.attr, out);
            append_csi_n(out, n, 'X');
            mark_erased(row, c, last);
        } else {
            for (int x = c; x <= last; ++x) put_blank(row, x, want[x - 1], out);
        }
        c = last;
    }
}

void Renderer::finish_cursor(const Screen& s, int top, std::string& out) {
    CursorStyle style = s.cursor_style();
    if (style == CursorStyle::hidden) {
        // A hidden cursor stays where drawing left it; it is placed when shown.
        if (visible_ != 0) out += "\x1b[?25l";
        visible_ = 0;
        return;
    }
    int row = std::clamp(s.cursor_row() - top + 1, 1, Screen::rows);
    int col = std::clamp(s.cursor_col(), 1, Screen::cols);  // a full row shows the mark on column 80
    move_to(row, col, out);
    if (shape_ != static_cast<int>(style)) {
        out += shape_sequence(shapes_, style);
        shape_ = static_cast<int>(style);
    }
    if (visible_ != 1) out += "\x1b[?25h";
    visible_ = 1;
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
    cursor_row_ = cursor_col_ = 0;
    if (s.cursor_style() != CursorStyle::hidden) {
        cursor_row_ = std::clamp(s.cursor_row() - top + 1, 1, Screen::rows);
        cursor_col_ = std::clamp(s.cursor_col(), 1, Screen::cols);
    }
    take_frame(s, top);
    if (!valid_) first_frame(out);
    for (int row = 1; row <= height_; ++row) draw_row(row, out);
    valid_ = true;
    finish_cursor(s, top, out);
}

}  // namespace terminal
