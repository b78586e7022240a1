// The cell model on its own: where characters land, the full row, scrolling
// of rows 1 to 24 with row 25 left alone, and the plain output channel.
#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.hpp"

using namespace screen;

namespace {

// A row without its trailing blanks.
std::string trimmed_row(const Screen& s, int row) {
    std::string t = test_support::row_text(s, row);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

void put(Screen& s, const std::string& text) {
    for (char c : text) s.put_char(static_cast<std::uint8_t>(c));
}

TEST(Screen, FullRowWaitsForTheNextCharacter) {
    Screen s;
    s.place_cursor(3, 79);
    put(s, "ab");
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 81);  // full, not yet on the next row
    put(s, "c");
    EXPECT_EQ(trimmed_row(s, 4), "c");
    EXPECT_EQ(s.cursor_row(), 4);
    EXPECT_EQ(s.cursor_col(), 2);
}

TEST(Screen, TextAreaScrollsAndRow25StaysPut) {
    Screen s;
    s.set_colour_pair(14, 1);
    s.place_cursor(25, 1);
    put(s, "bottom");
    s.place_cursor(1, 1);
    put(s, "first");
    s.place_cursor(2, 1);
    put(s, "second");
    s.place_cursor(24, 1);
    put(s, "last");
    s.new_line();
    EXPECT_EQ(trimmed_row(s, 1), "second");
    EXPECT_EQ(trimmed_row(s, 23), "last");
    EXPECT_EQ(trimmed_row(s, 24), "");
    EXPECT_EQ(s.cell(24, 1).attr, make_attribute(14, 1));  // blanked in the current colours
    EXPECT_EQ(trimmed_row(s, 25), "bottom");
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.cursor_col(), 1);
}

TEST(Screen, PlainChannelKeepsColoursAndScrollsAll25Rows) {
    Screen s;
    s.set_colour_pair(12, 0);
    s.place_cursor(1, 1);
    put(s, "top");
    s.set_colour_pair(7, 0);
    s.place_cursor(1, 1);
    s.plain_put('T');
    EXPECT_EQ(s.cell(1, 1).ch, 'T');
    EXPECT_EQ(s.cell(1, 1).attr, make_attribute(12, 0));
    s.place_cursor(25, 1);
    s.plain_put('x');
    s.plain_line_end();
    EXPECT_EQ(trimmed_row(s, 24), "x");
    EXPECT_EQ(trimmed_row(s, 25), "");
    EXPECT_EQ(s.cursor_row(), 25);
}

TEST(Screen, ClearKeepsTheKeyLabels) {
    Screen s;
    s.set_key_labels(true);
    put(s, "text");
    s.clear();
    EXPECT_EQ(trimmed_row(s, 1), "");
    EXPECT_EQ(s.cell(25, 1).ch, '1');
    EXPECT_EQ(s.cell(25, 73).ch, '1');
    EXPECT_EQ(s.cell(25, 74).ch, '0');
    EXPECT_EQ(s.cursor_row(), 1);
    EXPECT_EQ(s.cursor_col(), 1);
}

}  // namespace
