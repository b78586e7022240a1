// The end of a run on a terminal too small for the view: which rows of the
// last screen are drawn, and how wide.
#include "terminal/clipped_frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace screen;
using namespace terminal;

namespace {

// The lines the bytes draw, colours left out; each must end with CR LF.
std::vector<std::string> drawn_lines(const std::string& bytes) {
    const std::string clear = "\x1b[0m\x1b[H\x1b[2J";
    EXPECT_EQ(bytes.rfind(clear, 0), 0u) << "does not start by clearing the terminal";
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = clear.size(); i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b') {
            i = bytes.find('m', i);  // only colours come between the lines
            continue;
        }
        if (bytes.compare(i, 2, "\r\n") == 0) {
            lines.push_back(line);
            line.clear();
            ++i;
            continue;
        }
        line += bytes[i];
    }
    EXPECT_EQ(line, "") << "the cursor is not left at the start of a line";
    return lines;
}

// Rows 1 to 14 hold "row N" and a long tail; the cursor is where the end
// of a run leaves it.
Screen last_screen(int cursor_row, int cursor_col) {
    Screen s;
    s.set_colour_pair(14, 1);
    for (int r = 1; r <= 14; ++r) {
        s.place_cursor(r, 1);
        for (char c : "row " + std::to_string(r) + std::string(70, '-') + "|") s.put_char(std::uint8_t(c));
    }
    s.place_cursor(cursor_row, cursor_col);
    return s;
}

TEST(ClippedFrame, RowsUpToTheCursorAsManyAsFitAboveAFreeLine) {
    const std::string row5 = "row 5" + std::string(55, '-');
    const struct {
        const char* what;
        TermSize size;
        int cursor_row, cursor_col;
        std::size_t lines;
        std::string first;
    } cases[] = {
        {"20x60, cursor on a fresh line below row 14", {20, 60}, 15, 1, 14, "row 1" + std::string(55, '-')},
        {"10x60: the last 9 rows", {10, 60}, 15, 1, 9, "row 6" + std::string(55, '-')},
        {"10x60, cursor behind text on row 13", {10, 60}, 13, 20, 9, row5},
        {"24x79: whole rows but the last column", {24, 79}, 15, 1, 14, "row 1" + std::string(70, '-') + "|"},
        {"2x10: one row", {2, 10}, 15, 1, 1, "row 14----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        clipped_frame(last_screen(c.cursor_row, c.cursor_col), c.size, GlyphSet::utf8, out);
        const std::vector<std::string> lines = drawn_lines(out);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front(), c.first);
        for (const std::string& l : lines) EXPECT_LE(l.size(), std::size_t(c.size.cols));
    }
}

TEST(ClippedFrame, ClearedScreenDrawsNothing) {
    Screen s;
    s.place_cursor(1, 1);
    std::string out;
    clipped_frame(s, {20, 60}, GlyphSet::utf8, out);
    EXPECT_TRUE(drawn_lines(out).empty());
}

}  // namespace
