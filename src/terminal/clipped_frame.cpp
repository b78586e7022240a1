/*
 * Appends the tail of a screen to out as terminal bytes, dropping trailing blanks and sending a
 * colour sequence only when the attribute changes.
 */
#include "terminal/clipped_frame.hpp"

#include <algorithm>

namespace terminal {

using screen::Cell;
using screen::Screen;

void clipped_frame(const Screen& s, TermSize size, GlyphSet glyphs, std::string& out) {
    const int last = std::min(s.cursor_col() == 1 ? s.cursor_row() - 1 : s.cursor_row(), int(Screen::rows));
    // One terminal line stays free: with 10 rows and last at 25, rows 17 to 25 are drawn. Zero
    // rows draw nothing.
    const int first = std::max(1, last - std::max(0, size.rows - 1) + 1);
    const int width = std::clamp(size.cols, 0, int(Screen::cols));
    out += "\x1b[0m\x1b[H\x1b[2J";
    for (int row = first; row <= last; ++row) {
        int end = width;
        while (end > 0 && cell_is_blank(s.cell(row, end))) --end;
        int sgr = -1;
        for (int col = 1; col <= end; ++col) {
            const Cell c = s.cell(row, col);
            if (c.attr != sgr) {
                out += attribute_sgr(c.attr);
                sgr = c.attr;
            }
            out += glyph_bytes(glyphs, c.ch);
        }
        if (sgr != -1) out += "\x1b[0m";
        out += "\r\n";
    }
}

}  // namespace terminal
