// The screen model driven through the console operations and an in-memory terminal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.hpp"
#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"

using test_support::MemoryTerminal;
using namespace console;
using namespace keys;
using namespace screen;

namespace {

// con is built on term, so term must stay declared first: members are built in this order and
// destroyed in reverse.
struct Fixture {
    MemoryTerminal term;
    Console con{term};

    std::string row_text(int row) const { return test_support::row_text(con.screen(), row); }
    std::pair<int, int> cursor() const { return {con.screen().cursor_row(), con.screen().cursor_col()}; }
    // Ctrl-T in an empty entry on row 1: the key-label line goes on or off.
    void toggle_key_labels() {
        // The cursor is moved for the entry, so a test that depends on its position must set it
        // after this call.
        con.move_cursor(1, 1);
        // Both keys, Ctrl-T and then Enter, must wait in the terminal before the entry starts,
        // because the call returns only when the entry has ended.
        term.press(Key::ch(20));
        term.press(Key::ch(13));
        con.prompted_entry_text("", QuestionMark::no);
    }
};

// act runs on a fresh console, then the cursor must stand at end_row and end_col. Column 81 means
// a full row whose line end is still to come. check may be null where the cursor says enough.
struct WriteCase {
    const char* name;
    std::function<void(Console&)> act;
    int end_row, end_col;
    std::function<void(const Fixture&)> check;
};

std::string filled(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// The letters run A to Z and over again, so a lost or shifted character shows. Rows of 80 start
// differently: positions 0, 80 and 160 hold A, C and E.
std::string numbered(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

}  // namespace

TEST(ConsoleScreen, WritingFollowsTheFitAndWrapRules) {
    const WriteCase cases[] = {
        {"row filled to 80 then line end moves once",
         [](Console& c) {
             c.move_cursor(11, 1);
             // The full row leaves the cursor at column 81, and the line end takes it to row 12,
             // not 13.
             c.write_text(filled(80, '-'), line_end);
         },
         12, 1, [](const Fixture& f) { EXPECT_EQ(f.row_text(11), filled(80, '-')); }},
        {"216 characters from column 5 start on the next row",
         [](Console& c) {
             c.move_cursor(12, 5);
             // Only 76 columns are left from column 5, so the text starts on row 13 and takes 80 +
             // 80 + 56 characters on rows 13 to 15; the line end then leads to row 16.
             c.write_text(numbered(216), line_end);
         },
         16, 1,
         [](const Fixture& f) {
             EXPECT_EQ(f.row_text(12), filled(80, ' '));
             EXPECT_EQ(f.row_text(13), numbered(216).substr(0, 80));
             EXPECT_EQ(f.row_text(15).substr(0, 56), numbered(216).substr(160));
             EXPECT_EQ(f.row_text(15).substr(56), filled(24, ' '));
         }},
        {"101 characters from column 1 wrap without a line end first",
         [](Console& c) {
             c.move_cursor(15, 1);
             // The cursor is already at column 1, so no line end comes first: 80 characters fill
             // row 15 and 21 go to row 16.
             c.write_text(numbered(101), line_end);
         },
         17, 1, [](const Fixture& f) { EXPECT_EQ(f.row_text(16).substr(0, 21), numbered(101).substr(80)); }},
        {"text that fits exactly leaves the row full",
         [](Console& c) {
             c.move_cursor(4, 70);
             // Columns 70 to 80 hold exactly 11 characters.
             c.write_text(filled(11, 'x'), no_line_end);
         },
         4, 81, [](const Fixture& f) { EXPECT_EQ(f.row_text(4).substr(69), filled(11, 'x')); }},
        {"one character too many moves the text to the next row",
         [](Console& c) {
             c.move_cursor(4, 71);
             // From column 71 only 10 columns are left for 11 characters, so the text moves whole
             // to row 5 and is not split.
             c.write_text(filled(11, 'x'), line_end);
         },
         6, 1, [](const Fixture& f) { EXPECT_EQ(f.row_text(5).substr(0, 11), filled(11, 'x')); }},
        {"empty text without line end changes nothing",
         [](Console& c) {
             c.move_cursor(7, 9);
             c.write_text("", no_line_end);
         },
         7, 9, nullptr},
        {"empty text with line end is a plain line end",
         [](Console& c) {
             c.move_cursor(7, 9);
             c.write_text("", line_end);
         },
         8, 1, nullptr},
        {"write_spaces(79) keeps column 80",
         [](Console& c) {
             c.move_cursor(3, 1);
             c.write_text(filled(80, '#'), no_line_end);
             c.move_cursor(3, 1);
             // The # left in column 80 shows that the spaces overwrite what they cover and stop
             // after column 79.
             c.write_spaces(79);
         },
         3, 80, [](const Fixture& f) { EXPECT_EQ(f.row_text(3), filled(79, ' ') + "#"); }},
        {"write_spaces of 80, 0 and -3 writes nothing; 81 writes one",
         [](Console& c) {
             c.move_cursor(3, 10);
             // Only the 81 moves the cursor, from column 10 to 11, as a count taken modulo 80
             // would.
             c.write_spaces(80);
             c.write_spaces(0);
             c.write_spaces(-3);
             c.write_spaces(81);
         },
         3, 11, nullptr},
        {"the 80th character of row 24 does not scroll",
         [](Console& c) {
             c.move_cursor(1, 1);
             c.write_text("top", no_line_end);
             c.move_cursor(24, 1);
             // The full row waits at column 81, and row 1 still has its text.
             c.write_text(filled(80, 'z'), no_line_end);
         },
         24, 81, [](const Fixture& f) { EXPECT_EQ(f.row_text(1).substr(0, 3), "top"); }},
        {"the 81st character of row 24 scrolls once",
         [](Console& c) {
             c.move_cursor(1, 1);
             c.write_text("top", no_line_end);
             c.move_cursor(24, 1);
             // The 81st character needs a new row: the rows move up by one, "top" is lost from row
             // 1, the 80 z's land on row 23 and the last z starts row 24.
             c.write_text(filled(81, 'z'), no_line_end);
         },
         24, 2,
         [](const Fixture& f) {
             EXPECT_EQ(f.row_text(1).substr(0, 3), "   ");
             EXPECT_EQ(f.row_text(23), filled(80, 'z'));
             EXPECT_EQ(f.row_text(24), "z" + filled(79, ' '));
         }},
        {"a line end on row 25 scrolls the text area and leaves row 25",
         [](Console& c) {
             c.move_cursor(2, 1);
             c.write_text("second", no_line_end);
             c.move_cursor(25, 1);
             // Rows 1 to 24 move up by one, so "second" goes from row 2 to row 1, and the cursor
             // ends on the emptied row 24, not on 25.
             c.write_text("bottom", line_end);
         },
         24, 1,
         [](const Fixture& f) {
             EXPECT_EQ(f.row_text(1).substr(0, 6), "second");
             EXPECT_EQ(f.row_text(25).substr(0, 6), "bottom");
             EXPECT_EQ(f.row_text(24), filled(80, ' '));
         }},
    };
    for (const WriteCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new console for each case, so no text, cursor or colour carries over.
        Fixture f;
        tc.act(f.con);
        EXPECT_EQ(f.cursor(), std::make_pair(tc.end_row, tc.end_col));
        if (tc.check) tc.check(f);
    }
}

TEST(ConsoleScreen, ColourAndClearKeepThePair) {
    Fixture f;
    f.con.set_colour(12, 0);
    f.con.clear_screen();
    // Clearing must fill all 25 rows with spaces in the colours just set, not in a default pair.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(f.con.screen().cell(r, c), (Cell{' ', 0x0C}));
    // The background keeps its low three bits: 9 becomes 1, shifted to 0x10, and with foreground
    // 15 gives 0x1F.
    f.con.set_colour(15, 9);
    f.con.write_text("A", no_line_end);
    EXPECT_EQ(f.con.screen().cell(1, 1).attr, 0x1F);  // bright white on blue
    // 30 is 16 + 14: the 16 turns into the blink bit 0x80 and 14 stays the foreground. Background
    // 12 keeps 4, as 0x40, so the whole is 0xCE.
    f.con.set_colour(30, 12);
    f.con.write_text("B", no_line_end);
    EXPECT_EQ(f.con.screen().cell(1, 2).attr, 0x80 | 0x40 | 14);  // blinking yellow, background 12 shows as 4
}

TEST(ConsoleScreen, OutOfRangeArgumentsEndTheRun) {
    struct Bad {
        const char* name;
        std::function<void(Console&)> call;
        // Row 25 is refused only while the key-label line holds it, so that entry alone turns the
        // line on.
        bool key_labels = false;
    };
    const Bad bad[] = {
        {"row 26", [](Console& c) { c.move_cursor(26, 1); }},
        {"row 0", [](Console& c) { c.move_cursor(0, 1); }},
        {"column 0", [](Console& c) { c.move_cursor(1, 0); }},
        {"column 81", [](Console& c) { c.move_cursor(1, 81); }},
        {"negative row", [](Console& c) { c.move_cursor(-1, 1); }},
        {"row 25 with key labels", [](Console& c) { c.move_cursor(25, 1); }, true},
        {"foreground 32", [](Console& c) { c.set_colour(32, 0); }},
        {"background 16", [](Console& c) { c.set_colour(15, 16); }},
        {"foreground 256", [](Console& c) { c.set_colour(256, 0); }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        Fixture f;
        f.term.is_interactive = false;  // no end-of-run wait
        if (b.key_labels) f.toggle_key_labels();
        // Comes after the toggle, which moves the cursor itself, and fixes the row on which the
        // report is looked for.
        f.con.move_cursor(13, 1);
        EXPECT_THROW(f.con.run([&] { b.call(f.con); }), RunEnded);
        // The report starts on the row below the cursor; the place names the check.
        EXPECT_EQ(f.row_text(14).substr(0, 61),
                  std::string("Illegal function call in module CORV00   at address 0100:000") +
                      (b.name[0] == 'f' || b.name[0] == 'b' ? '2' : '1'));
        // Nothing of the report may land on the cursor's own row.
        EXPECT_EQ(f.row_text(13), filled(80, ' '));
    }
    Fixture ok;
    ok.con.move_cursor(25, 1);  // accepted while the key-label line is off
    EXPECT_EQ(ok.cursor(), std::make_pair(25, 1));
}

TEST(ConsoleScreen, ReadKeyGivesTheListedTexts) {
    Fixture f;
    // With no key waiting the call gives an empty text and does not wait.
    EXPECT_EQ(f.con.read_key(), "");
    f.term.press(Key::scan_code(scan::f1));
    f.term.type("a");
    f.term.press(Key::scan_code(200));  // outside the set: dropped
    // The break key gives no text, unlike the typed character 3 that follows it.
    f.term.press(Key{Key::Kind::break_key, 0});
    f.term.type("\x03");
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(f.con.read_key(), std::string("\0\x3b", 2));
    EXPECT_EQ(f.con.read_key(), "a");
    // The two dropped keys lie between "a" and this one. They are skipped within the call and do
    // not come back as empty texts.
    EXPECT_EQ(f.con.read_key(), "\x03");
    EXPECT_EQ(f.con.read_key(), "");
}

TEST(ConsoleScreen, KeyLabelLineStaysThroughClear) {
    Fixture f;
    f.toggle_key_labels();
    f.con.clear_screen();
    // Ten labels of 8 columns fill the 80 exactly.
    EXPECT_EQ(f.row_text(25), "1       2       3       4       5       6       7       8       9       10      ");
    // The same keys turn the line off again, and its row must then be blank.
    f.toggle_key_labels();
    EXPECT_EQ(f.row_text(25), filled(80, ' '));
}
