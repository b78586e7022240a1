// Prompted entry through the console and an in-memory terminal: the prompt,
// a refused line asked again, and the ends of the run inside an entry.
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"
#include "support/typed_keys.hpp"

using namespace test_support;
using namespace console;
using namespace keys;
using namespace screen;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

struct Fixture {
    MemoryTerminal term;
    Console con{term};

    std::string row(int r) const { return row_text(term.last, r); }
    std::string at(int r, int c, std::size_t n) const { return row_text(term.last, r, c, static_cast<int>(n)); }
    std::pair<int, int> cursor() const { return {term.last.cursor_row(), term.last.cursor_col()}; }
    CursorStyle style() const { return term.last.cursor_style(); }
    void type(const Keys& k) { term.keys.insert(term.keys.end(), k.list.begin(), k.list.end()); }
    void write_at(int row, int col, const std::string& text) {
        con.move_cursor(row, col);
        con.write_text(text, no_line_end);
    }
};

}  // namespace

TEST(PromptedEntry, PromptAndQuestionMark) {
    Fixture f;
    f.con.move_cursor(3, 1);
    f.type(Keys("72", enter));
    EXPECT_EQ(f.con.prompted_entry_number("HEIGHT = ", QuestionMark::no).to_float(), 72.0f);
    EXPECT_EQ(f.at(3, 1, 12), "HEIGHT = 72 ");
    EXPECT_EQ(f.cursor(), std::make_pair(4, 1));

    f.type(Keys("  y  ", enter));
    EXPECT_EQ(f.con.prompted_entry_text("", QuestionMark::yes), "y");
    EXPECT_EQ(f.at(4, 1, 8), "?   y   ");
    EXPECT_EQ(f.style(), CursorStyle::hidden);

    // A prompt that fills the row: typing goes on at column 1 of the next.
    f.con.move_cursor(7, 72);
    f.type(Keys("12", home, "3", enter));
    EXPECT_EQ(f.con.prompted_entry_number("HEIGHT = ", QuestionMark::no).to_float(), 32.0f);
    EXPECT_EQ(f.at(7, 72, 9), "HEIGHT = ");
    EXPECT_EQ(f.at(8, 1, 3), "32 ");
    EXPECT_EQ(f.cursor(), std::make_pair(9, 1));
    // With nothing typed, the line end follows the full row directly.
    f.con.move_cursor(12, 72);
    f.type(Keys(enter));
    EXPECT_EQ(f.con.prompted_entry_number("HEIGHT = ", QuestionMark::no).to_float(), 0.0f);
    EXPECT_EQ(f.cursor(), std::make_pair(13, 1));
}

TEST(PromptedEntry, RefusedLineIsAskedAgain) {
    struct Case {
        const char* typed;
        const char* message;  // nullptr: "Redo from start" alone
    };
    const Case cases[] = {{"12abc", nullptr}, {"1,5", nullptr}, {"1e39", "Overflow"}, {"1.5%", "Type mismatch"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.typed);
        Fixture f;
        f.write_at(14, 1, "keep");
        f.con.move_cursor(13, 1);
        f.type(Keys(tc.typed, enter, "72", enter));
        EXPECT_EQ(f.con.prompted_entry_number("HEIGHT = ", QuestionMark::no).to_float(), 72.0f);
        EXPECT_EQ(f.row(13), "HEIGHT = " + std::string(tc.typed) + blanks(71 - std::string(tc.typed).size()));
        EXPECT_EQ(f.at(14, 1, 5), "keep ");
        int row = 15;
        if (tc.message) {
            EXPECT_EQ(f.row(row++), tc.message + blanks(80 - std::string(tc.message).size()));
        }
        EXPECT_EQ(f.row(row++), "Redo from start" + blanks(65));
        EXPECT_EQ(f.at(row, 1, 12), "HEIGHT = 72 ");
        EXPECT_EQ(f.cursor(), std::make_pair(row + 1, 1));
    }
    // A text field refuses a second field and takes it between quotation marks.
    Fixture f;
    f.con.move_cursor(13, 1);
    f.type(Keys("A,B", enter, "\"A,B\"", enter));
    EXPECT_EQ(f.con.prompted_entry_text("", QuestionMark::yes), "A,B");
    EXPECT_EQ(f.at(15, 1, 15), "Redo from start");
    EXPECT_EQ(f.at(16, 1, 7), "? \"A,B\"");
}

TEST(PromptedEntry, BreakEndsTheRunBehindTheText) {
    for (Key k : {ctrl('C'), ctrl_break}) {
        Fixture f;
        f.term.is_interactive = false;  // no end-of-run wait
        f.con.move_cursor(13, 1);
        f.type(Keys("1234", home, ins, k, "left over"));
        EXPECT_THROW(f.con.prompted_entry_number("HEIGHT = ", QuestionMark::no), RunEnded);
        EXPECT_EQ(f.row(13), "HEIGHT = 1234*Break*" + blanks(60));
        EXPECT_TRUE(f.term.keys.empty());
        EXPECT_EQ(f.style(), CursorStyle::hidden);
    }
    // At the end of input the run ends too, without a message.
    Fixture f;
    f.con.move_cursor(13, 1);
    f.type(Keys("12"));
    EXPECT_THROW(f.con.prompted_entry_number("", QuestionMark::yes), RunEnded);
    EXPECT_EQ(f.row(13), "? 12" + blanks(76));
}
