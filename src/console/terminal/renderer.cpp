/*
 * Compares the cell model with a copy of what the terminal shows and appends the bytes that close
 * the gap to a string. A frame starts in render, which picks the view, sends changed cells through
 * put_cell and ends in finish_cursor; both place the cursor with move_to. The members for cursor,
 * attribute, visibility and shape must follow the bytes sent, since later bytes are left out on
 * their word. The caller therefore has to send the whole output in order, or call invalidate.
 */
#include "console/terminal/renderer.hpp"

#include <algorithm>
#include <cstring>

namespace console {
namespace {

// ANSI colour numbers for the PC palette: PC 1 is blue, ANSI 4 is blue.
constexpr std::array<std::uint8_t, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

// The cursor shapes: DECSCUSR steady underline, and steady block as the
// nearest thing to the PC's lower half block; the Linux console has both.
std::string_view shape_sequence(CursorShapes shapes, CursorStyle style) {
    bool underline = style == CursorStyle::underline;
    if (shapes == CursorShapes::linux_console) return underline ? "\x1b[?2c" : "\x1b[?4c";
    return underline ? "\x1b[4 q" : "\x1b[2 q";
}

constexpr int max_rewrite = 8;  // cells worth re-sending instead of a cursor move

// Takes digits from the lowest up and writes them reversed; the do loop gives "0" for zero. v must
// not be negative.
void append_int(std::string& out, int v) {
    char buf[12];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) out.push_back(buf[--n]);
}

// Holds for 0 to 999, which covers the rows up to 25 and columns up to 80 that move_to measures.
int int_len(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

// CSI n <final>, with n left out when it is 1.
void append_csi_n(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) append_int(out, n);
    out.push_back(final);
}
int csi_n_len(int n, char) { return 3 + (n != 1 ? int_len(n) : 0); }

void append_cup(std::string& out, int row, int col) {
    out += "\x1b[";
    if (row != 1 || col != 1) append_int(out, row);
    if (col != 1) {
        out.push_back(';');
        append_int(out, col);
    }
    out.push_back('H');
}
// Must match append_cup byte for byte, or move_to picks by wrong lengths. Row 5, column 10 gives 3
// + 1 + 1 + 2 = 7, the length of ESC [ 5 ; 10 H.
int cup_len(int row, int col) {
    if (row == 1 && col == 1) return 3;
    return 3 + int_len(row) + (col != 1 ? 1 + int_len(col) : 0);
}

}  // namespace

// Bit 7 is blink, so the background has only eight colours while the foreground has sixteen, the
// bright ones from 90 up. For 0x1E the foreground 14 gives 90 + ansi_of_pc[6] = 93 and the
// background 1 gives 40 + 4 = 44: ESC [0;93;44m.
std::string attribute_sgr(std::uint8_t attr) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    std::string s = "\x1b[0;";
    if (attr & 0x80) s += "5;";
    append_int(s, (fg < 8 ? 30 : 90) + ansi_of_pc[fg & 7]);
    s.push_back(';');
    append_int(s, 40 + ansi_of_pc[bg]);
    s.push_back('m');
    return s;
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

void Renderer::invalidate() {
    valid_ = false;
    notice_ = false;
    cur_row_ = cur_col_ = 0;
    sgr_ = -1;
    visible_ = -1;
    shape_ = -1;
}

void Renderer::draw_notice(TermSize size, std::string& out) {
    if (notice_) return;
    static constexpr std::string_view forms[] = {enlarge_notice, "Enlarge the terminal to 80x24", "Need 80x24",
                                                 "80x24"};
    // On 40 columns the first form (52 characters) is too wide and the second (29) is taken,
    // starting at column (40 - 29) / 2 + 1 = 6. Below 5 columns even the last form is cut.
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
    // The screen was cleared, so front_ no longer holds. This must come before the two lines
    // below, since it resets both members they set.
    invalidate();
    notice_ = true;
    visible_ = 0;
}

void Renderer::move_to(int row, int col, std::string& out) {
    if (cur_row_ == row && cur_col_ == col) return;

    // Pick the shortest of the ways there; CUP always works.
    enum class Way { cup, forward, rewrite, back, cr_forward, cr_lf, down, up };
    Way best = Way::cup;
    int best_len = cup_len(row, col);
    auto consider = [&](Way w, int len) {
        if (len < best_len) {
            best = w;
            best_len = len;
        }
    };
    int n = 0;
    if (cur_row_ == row) {
        if (cur_col_ != 0 && col > cur_col_) {
            n = col - cur_col_;
            consider(Way::forward, csi_n_len(n, 'C'));
            if (valid_ && n <= max_rewrite) {
                int len = 0;
                bool same_attr = true;
                // Sending the cells in between again moves the cursor without changing the
                // picture, provided their attribute is the one in force. From column 10 to 12 on
                // row 5, two ASCII cells cost 2 bytes, against 4 for ESC [ 2 C and 7 for CUP.
                for (int c = cur_col_; c < col && same_attr; ++c) {
                    Cell f = front_[row - 1][c - 1];
                    same_attr = f.attr == sgr_;
                    len += static_cast<int>(glyph_bytes(glyphs_, f.ch).size());
                }
                if (same_attr) consider(Way::rewrite, len);
            }
        } else if (cur_col_ != 0 && col < cur_col_) {
            n = cur_col_ - col;
            consider(Way::back, n <= 2 ? n : csi_n_len(n, 'D'));
        }
        // Needs only the row, so it also works after column 80, where cur_col_ is 0.
        consider(Way::cr_forward, 1 + (col > 1 ? csi_n_len(col - 1, 'C') : 0));
    } else if (cur_row_ != 0 && row > cur_row_) {
        n = row - cur_row_;
        if (col == 1) consider(Way::cr_lf, 1 + n);
        if (cur_col_ == col) consider(Way::down, csi_n_len(n, 'B'));
    } else if (cur_row_ != 0 && row < cur_row_) {
        n = cur_row_ - row;
        if (cur_col_ == col) consider(Way::up, csi_n_len(n, 'A'));
    }

    switch (best) {
        case Way::cup: append_cup(out, row, col); break;
        case Way::forward: append_csi_n(out, n, 'C'); break;
        case Way::rewrite:
            for (int c = cur_col_; c < col; ++c) out += glyph_bytes(glyphs_, front_[row - 1][c - 1].ch);
            break;
        case Way::back:
            if (n <= 2)
                out.append(static_cast<std::size_t>(n), '\b');
            else
                append_csi_n(out, n, 'D');
            break;
        case Way::cr_forward:
            out.push_back('\r');
            if (col > 1) append_csi_n(out, col - 1, 'C');
            break;
        case Way::cr_lf:
            out.push_back('\r');
            out.append(static_cast<std::size_t>(n), '\n');
            break;
        case Way::down: append_csi_n(out, n, 'B'); break;
        case Way::up: append_csi_n(out, n, 'A'); break;
    }
    cur_row_ = row;
    cur_col_ = col;
}

void Renderer::put_cell(int row, int col, Cell c, std::string& out) {
    move_to(row, col, out);
    if (sgr_ != c.attr) {
        out += attribute_sgr(c.attr);
        sgr_ = c.attr;
    }
    out += glyph_bytes(glyphs_, c.ch);
    front_[row - 1][col - 1] = c;
    // After column 80 the terminal either waits to wrap or stands beyond the
    // view; either way only absolute or CR-based moves are safe.
    cur_col_ = col < Screen::cols ? col + 1 : 0;
}

void Renderer::finish_cursor(const Screen& s, int top, std::string& out) {
    int row = std::clamp(s.cursor_row() - top + 1, 1, Screen::rows);
    int col = std::clamp(s.cursor_col(), 1, Screen::cols);  // a full row shows the mark on column 80
    move_to(row, col, out);
    CursorStyle style = s.cursor_style();
    // A hidden cursor returns before the shape is looked at; a shape change waits until the cursor
    // is next shown and goes out before the show sequence, so the cursor appears in its new shape.
    if (style == CursorStyle::hidden) {
        if (visible_ != 0) out += "\x1b[?25l";
        visible_ = 0;
        return;
    }
    if (shape_ != static_cast<int>(style)) {
        out += shape_sequence(shapes_, style);
        shape_ = static_cast<int>(style);
    }
    if (visible_ != 1) out += "\x1b[?25h";
    visible_ = 1;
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

    const int height = std::min(size.rows, Screen::rows);
    const int top = view_top(s, size.rows);
    // Taken once before the loop: valid_ stays false until all rows are sent, which keeps move_to
    // from rewriting stale cells.
    const bool full = !valid_;
    if (full) {
        // SGR 0 comes first because many terminals clear with the current background colour.
        out += "\x1b[0m\x1b[H\x1b[2J";
        cur_row_ = cur_col_ = 1;
        sgr_ = -1;
    }
    std::array<Cell, Screen::cols> want;
    for (int row = 1; row <= height; ++row) {
        // With top at 2, terminal row 1 shows model row 2. front_ is indexed by terminal row, so
        // when top changes the comparison finds the shifted rows by itself.
        const int model_row = row + top - 1;
        for (int c = 1; c <= Screen::cols; ++c) want[c - 1] = s.cell(model_row, c);
        auto& shown = front_[row - 1];
        if (!full && std::memcmp(want.data(), shown.data(), sizeof want) == 0) continue;
        for (int c = 1; c <= Screen::cols; ++c)
            if (full || want[c - 1] != shown[c - 1]) put_cell(row, c, want[c - 1], out);
    }
    valid_ = true;
    finish_cursor(s, top, out);
}

}  // namespace console
