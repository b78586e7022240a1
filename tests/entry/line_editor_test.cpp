// The line editor on its own, on a screen model with scripted keys, judged
// by the cells of the last frame shown.
#include "entry/line_editor.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"
#include "support/typed_keys.hpp"

using namespace test_support;
using namespace entry;
using namespace keys;
using namespace screen;

namespace {

constexpr Key S(std::uint8_t s) { return Key::scan_code(s); }

// A key without any meaning.
const Key no_key = S(200);

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Two keys without any meaning follow what is typed, so that a driver can
// tell when the editor has taken everything, including a key it held back
// behind a group.
void type_into(std::deque<Key>& queue, const Keys& k) {
    queue.insert(queue.end(), k.list.begin(), k.list.end());
    queue.insert(queue.end(), 2, no_key);
}

// The line editor alone, on a screen model with scripted keys and a bell
// counter. Its caller shows the model after every step that changed it, as
// the console does; a frame here is a copy of the model.
struct Rig {
    Screen screen;
    MemoryTerminal script;  // its keys only
    KeyQueue keys{script};
    Screen last;
    int frames = 0;
    int bells = 0;

    std::string row(int r) const { return row_text(last, r); }
    std::string at(int r, int c, std::size_t n) const { return row_text(last, r, c, static_cast<int>(n)); }
    std::pair<int, int> cursor() const { return {last.cursor_row(), last.cursor_col()}; }
    CursorStyle style() const { return last.cursor_style(); }
    void show() {
        last = screen;
        ++frames;
    }
    // An entry at the cursor, or at row, col.
    LineEditor open() {
        LineEditor ed(screen, keys, [this] { ++bells; });
        show();
        return ed;
    }
    LineEditor open(int row, int col) {
        screen.place_cursor(row, col);
        return open();
    }
    void type(const Keys& k) { type_into(script.keys, k); }
    // Steps the editor until every key typed so far has been taken.
    void drive(LineEditor& ed) {
        while (!script.keys.empty()) {
            const LineEditor::Outcome o = ed.step();
            ASSERT_FALSE(LineEditor::is_end(o));
            if (o == LineEditor::Outcome::edited) show();
        }
    }
    // Steps until the entry ends; gives the line when it was accepted.
    std::string accept(LineEditor& ed) {
        EXPECT_EQ(ed.run([this] { show(); }), LineEditor::Outcome::accepted);
        show();
        return ed.state().line;
    }
    void write_at(int row, int col, const std::string& text) {
        screen.place_cursor(row, col);
        for (char c : text) screen.put_char(static_cast<std::uint8_t>(c));
        show();
    }
};

std::string letters(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

}  // namespace

// One behaviour per row: the keys typed into a fresh entry at row 5, column 1,
// and the line, cursor and mode they leave. The screen row must show the line
// and nothing else, with the cursor on its place.
TEST(LineEditor, EditingKeys) {
    struct Case {
        const char* name;
        Keys keys;
        std::string line;
        std::size_t cursor;
        bool insert = false;
        int bells = 0;
    };
    const Case cases[] = {
        {"overwrite replaces", Keys("abcd", home, "XY"), "XYcd", 2},
        {"overwrite grows at the end", Keys("abcd", left, "XYZ"), "abcXYZ", 6},
        {"Ins inserts", Keys("abcd", home, ins, "XY"), "XYabcd", 2, true},
        {"Ctrl-R inserts", Keys("abcd", home, ctrl('R'), "XY"), "XYabcd", 2, true},
        {"Ins twice is overwrite again", Keys("abcd", home, ins, ins, "X"), "Xbcd", 1},
        {"first-group key ends insert", Keys("abcd", home, ins, "X", right, "Y"), "XaYcd", 3},
        {"Ctrl-J does nothing but ends insert", Keys("ab", home, ins, Key::ch(10), "X"), "Xb", 1},
        {"second-group key keeps insert", Keys("abcd", home, ins, del, "X"), "Xbcd", 1, true},
        {"Left at the start does nothing", Keys(left, "a"), "a", 1},
        {"Right inside moves", Keys("ab", home, right, "X"), "aX", 2},
        {"Right at the end adds a blank", Keys("ab", right, "c"), "ab c", 4},
        {"Ctrl-] and Ctrl-\\ are Left and Right", Keys("abc", ctrl(']'), ctrl(']'), ctrl('\\'), "X"), "abX", 3},
        {"Ctrl-K and Ctrl-N are Home and End", Keys("abc", ctrl('K'), "X", ctrl('N'), "Y"), "XbcY", 4},
        {"End", Keys("abc", home, end, "d"), "abcd", 4},
        {"Ctrl-End cuts from the cursor", Keys("abcdef", home, right, right, ctrl_end), "ab", 2},
        {"Ctrl-E cuts from the cursor", Keys("abcdef", left, left, ctrl('E')), "abcd", 4},
        {"Esc removes the line", Keys("abc", left, esc, "x"), "x", 1},
        {"Ctrl-U removes the line", Keys("abc", ctrl('U')), "", 0},
        {"Backspace removes before the cursor", Keys("abc", left, backspace), "ac", 1},
        {"Backspace at the start removes under the cursor", Keys("abc", home, backspace), "bc", 0},
        {"Backspace on an empty line", Keys(backspace, "a"), "a", 1},
        {"Del removes under the cursor", Keys("abc", home, right, del), "ac", 1},
        {"Del at the end does nothing", Keys("abc", del), "abc", 3},
        {"Tab at position 3 puts 5 blanks", Keys("abc", tab, "x"), "abc     x", 9},
        {"Tab at a multiple of 8 puts 8", Keys(tab, "x"), "        x", 9},
        {"Tab overwrites", Keys("abcdefghij", home, right, tab), "a       ij", 8},
        {"Tab inserts", Keys("abcdefghij", home, right, ins, tab), "a       bcdefghij", 8, true},
        {"control characters and high bytes go in", Keys(ctrl('A'), ctrl('Z'), Key::ch(200), Key::ch(128)),
         "\x01\x1a\xc8\x80", 4},
        {"F-keys and unknown keys are ignored",
         Keys("ab", S(scan::f1), S(scan::f10), S(scan::f12), S(76), S(200), Key::ch(127), "c"), "abc", 3},
        {"bell keys change nothing, not even the mode",
         Keys("ab", home, ins, S(scan::up), S(scan::down), S(scan::pgup), S(scan::pgdn), S(scan::ctrl_home),
              S(scan::ctrl_pgup), S(scan::ctrl_pgdn), S(scan::shift_tab), S(scan::ctrl_2), S(scan::ctrl_prtsc), S(30),
              S(50), S(scan::alt_1), S(131), S(scan::shift_f1), S(scan::ctrl_f1 + 3), S(scan::alt_f1 + 9),
              S(scan::shift_f11), S(scan::alt_f12), ctrl('^'), ctrl('_'), ctrl('L'), ctrl('G'), "X"),
         "Xab", 1, true, 23},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Rig f;
        LineEditor ed = f.open(5, 1);
        f.type(tc.keys);
        f.drive(ed);
        EXPECT_EQ(ed.state().line, tc.line);
        EXPECT_EQ(ed.state().cursor, tc.cursor);
        EXPECT_EQ(ed.state().insert, tc.insert);
        EXPECT_EQ(f.bells, tc.bells);
        EXPECT_EQ(f.row(5), tc.line + blanks(80 - tc.line.size()));
        EXPECT_EQ(f.cursor(), std::make_pair(5, 1 + static_cast<int>(tc.cursor)));
        EXPECT_EQ(f.style(), tc.insert ? CursorStyle::half_block : CursorStyle::underline);
    }
}

TEST(LineEditor, WordMovesStopAtLettersAndDigits) {
    // Positions:          0123456789012
    const std::string line = "ab, c9  -ef";
    struct Case {
        const char* name;
        Keys keys;
        std::size_t cursor;
    };
    const Case cases[] = {
        {"Ctrl-Left from the end to the last word", Keys(ctrl_left), 9},
        {"Ctrl-Left twice", Keys(ctrl_left, ctrl_left), 4},
        {"Ctrl-Left inside a word to its start", Keys(home, right, right, right, right, right, ctrl_left), 4},
        {"Ctrl-Left runs out at the start", Keys(ctrl_left, ctrl_left, ctrl_left, ctrl('B')), 0},
        {"Ctrl-Right from the start", Keys(home, ctrl_right), 4},
        {"Ctrl-Right from inside a word", Keys(home, right, right, right, right, right, ctrl('F')), 9},
        {"Ctrl-Right runs out at the end", Keys(home, ctrl_right, ctrl_right, ctrl_right), 11},
        {"Ctrl-B and Ctrl-F", Keys(ctrl('B'), ctrl('B'), ctrl('F')), 9},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Rig f;
        LineEditor ed = f.open(5, 1);
        f.type(Keys(line, tc.keys));
        f.drive(ed);
        EXPECT_EQ(ed.state().cursor, tc.cursor);
        EXPECT_EQ(f.cursor(), std::make_pair(5, 1 + static_cast<int>(tc.cursor)));
    }
    // Without any word the moves go to the ends.
    Rig f;
    LineEditor ed = f.open(5, 1);
    f.type(Keys("-- ,", home, ctrl_right));
    f.drive(ed);
    EXPECT_EQ(ed.state().cursor, 4u);
    f.type(Keys(ctrl_left));
    f.drive(ed);
    EXPECT_EQ(ed.state().cursor, 0u);
}

TEST(LineEditor, LineHoldsAtMost255Bytes) {
    Rig f;
    LineEditor ed = f.open(20, 1);
    f.type(Keys(letters(250)));
    f.drive(ed);
    ASSERT_EQ(ed.state().line.size(), 250u);

    // A typed-ahead group that would pass the limit goes in not at all.
    f.type(Keys("0123456789"));
    f.drive(ed);
    EXPECT_EQ(ed.state().line, letters(250));
    EXPECT_EQ(f.bells, 1);
    // Nor do the blanks of Tab (6 at position 250).
    f.type(Keys(tab));
    f.drive(ed);
    EXPECT_EQ(f.bells, 2);

    f.type(Keys("12345"));
    f.drive(ed);
    EXPECT_EQ(ed.state().line.size(), 255u);
    EXPECT_EQ(f.at(23, 1, 15), letters(250).substr(240) + "12345");
    for (const Keys& k : {Keys("x"), Keys(right), Keys(home, ins, "x")}) {
        f.type(k);
        f.drive(ed);
    }
    EXPECT_EQ(f.bells, 5);
    EXPECT_EQ(ed.state().line, letters(250) + "12345");
    // Overwriting inside a full line is no growth.
    f.type(Keys(home, "#"));
    f.drive(ed);
    EXPECT_EQ(f.bells, 5);
    // A std::string first: GCC 12 at -O3 warns falsely (-Wrestrict) on "#" + a temporary.
    EXPECT_EQ(ed.state().line, std::string("#") + letters(250).substr(1) + "12345");
    EXPECT_EQ(f.at(20, 1, 2), "#B");
}

TEST(LineEditor, LineWrapsAndScrollsAtRow24) {
    Rig f;
    f.write_at(1, 1, "first");
    f.write_at(2, 1, "second");
    LineEditor ed = f.open(24, 71);
    const std::string text = letters(30);
    f.type(Keys(text));
    f.drive(ed);
    // The echo scrolled once: the line now starts on row 23.
    EXPECT_EQ(f.at(1, 1, 6), "second");
    EXPECT_EQ(f.at(23, 71, 10), text.substr(0, 10));
    EXPECT_EQ(f.at(24, 1, 20), text.substr(10));
    EXPECT_EQ(f.cursor(), std::make_pair(24, 21));
    EXPECT_EQ(ed.state().start_row, 23);

    // Edits land where the line now stands.
    f.type(Keys(home, "#"));
    f.drive(ed);
    EXPECT_EQ(f.at(23, 71, 2), "#B");
    EXPECT_EQ(f.cursor(), std::make_pair(23, 72));
    // Inserting near the start moves the tail across the row end.
    f.type(Keys(ins, "++"));
    f.drive(ed);
    EXPECT_EQ(f.at(23, 71, 10), "#++" + text.substr(1, 7));
    EXPECT_EQ(f.at(24, 1, 22), text.substr(8));
    // Backing over the row end steps to column 80 of the row above.
    f.type(Keys(end, left, left, left, left, left, left, left, left, left, left, left, left, left, left, left, left,
                left, left, left, left, left, left, left));
    f.drive(ed);
    EXPECT_EQ(f.cursor(), std::make_pair(23, 80));
    f.type(Keys(esc));
    f.drive(ed);
    EXPECT_EQ(f.at(23, 71, 10), blanks(10));
    EXPECT_EQ(f.at(24, 1, 22), blanks(22));
    EXPECT_EQ(f.cursor(), std::make_pair(23, 71));
    EXPECT_EQ(f.at(1, 1, 6), "second");  // no further scroll
}

TEST(LineEditor, CursorBehindAFullRowStandsOnTheNextRow) {
    Rig f;
    f.write_at(11, 1, "zzzz");
    LineEditor ed = f.open(10, 75);
    f.type(Keys("abcdef"));
    f.drive(ed);
    // The blank under the cursor is written, but is no part of the line.
    EXPECT_EQ(f.at(10, 75, 6), "abcdef");
    EXPECT_EQ(f.at(11, 1, 4), " zzz");
    EXPECT_EQ(f.cursor(), std::make_pair(11, 1));
    EXPECT_EQ(ed.state().line, "abcdef");
    f.type(Keys(left));
    f.drive(ed);
    EXPECT_EQ(f.cursor(), std::make_pair(10, 80));
    f.type(Keys(right, "g"));
    f.drive(ed);
    EXPECT_EQ(f.at(11, 1, 4), "gzzz");
    EXPECT_EQ(f.cursor(), std::make_pair(11, 2));

    // On row 24 that blank scrolls the text area.
    Rig g;
    g.write_at(1, 1, "first");
    LineEditor ed2 = g.open(24, 75);
    g.type(Keys("abcdef"));
    g.drive(ed2);
    EXPECT_EQ(g.at(23, 75, 6), "abcdef");
    EXPECT_EQ(g.row(24), blanks(80));
    EXPECT_EQ(g.cursor(), std::make_pair(24, 1));
    EXPECT_EQ(g.at(1, 1, 5), blanks(5));
    // Coming back to the end does not scroll again.
    g.type(Keys(home, end, "X"));
    g.drive(ed2);
    EXPECT_EQ(g.at(23, 75, 6), "abcdef");
    EXPECT_EQ(g.at(24, 1, 1), "X");
}

TEST(LineEditor, KeyLabelLineOnRow25) {
    const std::string labels = "1       2       3       4       5       6       7       8       9       10      ";
    Rig f;
    {
        LineEditor ed = f.open(5, 1);
        f.type(Keys("ab", ctrl('T')));
        f.drive(ed);
        EXPECT_EQ(f.row(25), labels);
        EXPECT_EQ(f.cursor(), std::make_pair(5, 3));
        f.type(Keys(enter));
        EXPECT_EQ(f.accept(ed), "ab");
    }
    // The line outlives the entry; Ctrl-T in the next one takes it down.
    LineEditor ed = f.open();
    EXPECT_EQ(f.row(25), labels);
    f.type(Keys(ctrl('T')));
    f.drive(ed);
    EXPECT_EQ(f.row(25), blanks(80));
}

TEST(LineEditor, TypedAheadCharactersGoInByGroups) {
    Rig f;
    LineEditor ed = f.open(5, 1);
    const int frames_before = f.frames;
    // 20 characters waiting, then an editing key, then two more characters.
    f.type(Keys(letters(20), left, "xy"));
    f.drive(ed);
    EXPECT_EQ(ed.state().line, letters(19) + "xy");
    EXPECT_EQ(f.row(5).substr(0, 22), letters(19) + "xy ");
    // One frame for 16 characters, one for 4, one for Left, one for "xy".
    EXPECT_EQ(f.frames - frames_before, 4);
}

TEST(LineEditor, AcceptPutsTheCursorBelowTheRowItStoodOn) {
    Rig f;
    LineEditor ed = f.open(5, 1);
    EXPECT_EQ(f.style(), CursorStyle::underline);
    f.type(Keys(letters(100), home, enter));
    EXPECT_EQ(f.accept(ed), letters(100));
    EXPECT_EQ(f.cursor(), std::make_pair(6, 1));
    EXPECT_EQ(f.style(), CursorStyle::hidden);
    EXPECT_EQ(f.at(6, 1, 20), letters(100).substr(80));  // Enter writes nothing

    // Enter passes the end of the line on its way: a line that ends in
    // column 80 shows the blank under the cursor on the next row, as End does.
    Rig g;
    g.write_at(11, 1, "zzzz");
    LineEditor ed2 = g.open(10, 1);
    g.type(Keys(letters(79), home, ins, "x", enter));
    EXPECT_EQ(g.accept(ed2), std::string("x") + letters(79));
    EXPECT_EQ(g.at(11, 1, 4), " zzz");
    EXPECT_EQ(g.cursor(), std::make_pair(11, 1));
}

// What a step tells its caller: whether to show the model, and how the entry
// ended. A break leaves the cursor behind the line, as End would.
TEST(LineEditor, StepsTellWhatHappened) {
    using O = LineEditor::Outcome;
    struct Case {
        const char* name;
        Key key;
        O outcome;
    };
    const Case cases[] = {
        {"a character", Key::ch('x'), O::edited},
        {"an editing key", home, O::edited},
        {"Ctrl-J, which only ends insert mode", Key::ch(10), O::edited},
        {"a key without meaning", S(scan::f1), O::unchanged},
        {"a bell key", S(scan::up), O::unchanged},
        {"Enter", enter, O::accepted},
        {"Ctrl-C", ctrl('C'), O::break_key},
        {"Ctrl-Break", ctrl_break, O::break_key},
        {"the end of input", Key{Key::Kind::end_of_input, 0}, O::input_ended},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Rig f;
        LineEditor ed = f.open(5, 1);
        f.type(Keys("abc", left, left));
        f.drive(ed);
        f.script.keys = {tc.key};
        EXPECT_EQ(ed.step(), tc.outcome);
        if (tc.outcome == O::break_key) {
            EXPECT_EQ(f.screen.cursor_col(), 4);
        }
    }
}
