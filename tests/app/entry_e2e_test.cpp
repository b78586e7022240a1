// Prompted entry on a real terminal: the entry probe opens one entry at row
// 13, column 1, and the keys arrive as the terminal's own escape sequences.
#include <gtest/gtest.h>

#include <string>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// "text" selects the text entry, whose typing starts at column 3; any other kind gives the number
// entry, which starts at column 10.
void spawn_probe(PtySession& s, const char* kind) { s.spawn({ENTRY_PROBE_BINARY, kind}); }

// The cursor must be visible as well: a right shape on a hidden cursor does not count.
void expect_shape(PtySession& s, CursorShape shape, Loc loc = Loc::current()) {
    if (s.wait_for([&](const PtySession& p) { return p.cursor().visible && p.cursor().shape == shape; })) return;
    ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << "cursor shape differs\n" << s.dump();
}

// The sequences xterm sends for these keys; in the last two, the 5 after the semicolon marks Ctrl
// as held.
constexpr const char* left = "\x1b[D";
constexpr const char* right = "\x1b[C";
constexpr const char* up = "\x1b[A";
constexpr const char* home = "\x1b[H";
constexpr const char* end = "\x1b[F";
constexpr const char* ins = "\x1b[2~";
constexpr const char* del = "\x1b[3~";
constexpr const char* ctrl_left = "\x1b[1;5D";
constexpr const char* ctrl_right = "\x1b[1;5C";

// Follows one line through a chain of edits, so each step relies on the text and cursor left by
// the one before. The wait after each key also keeps the steps apart.
TEST(EntryEndToEnd, EditedWithTerminalKeySequences) {
    PtySession s;
    spawn_probe(s, "text");
    expect_row_text(s, 13, 1, "? ");
    expect_cursor(s, 13, 3, true);
    expect_shape(s, CursorShape::underline);

    s.send("abc def");
    // The prompt "? " takes columns 1 and 2, so seven typed characters leave the cursor at 3 + 7 =
    // 10. The second word starts at 3 + 4 = 7.
    expect_cursor(s, 13, 10, true);
    s.send(ctrl_left);
    expect_cursor(s, 13, 7, true);
    s.send(ctrl_left);
    expect_cursor(s, 13, 3, true);
    s.send(ctrl_right);
    expect_cursor(s, 13, 7, true);

    s.send(ins);  // insert mode shows the block cursor
    expect_shape(s, CursorShape::block);
    s.send("X");
    expect_row_text(s, 13, 1, "? abc Xdef");
    s.send(left);  // ends insert mode
    expect_shape(s, CursorShape::underline);
    expect_cursor(s, 13, 7, true);
    // Insert mode is off again, so Y replaces the X under the cursor instead of pushing "def"
    // along.
    s.send("Y");
    expect_row_text(s, 13, 1, "? abc Ydef");

    s.send(home);
    expect_cursor(s, 13, 3, true);
    s.send(del);
    // The blank at the end proves that the cell freed by the deletion was cleared.
    expect_row_text(s, 13, 1, "? bc Ydef ");
    s.send(end);
    expect_cursor(s, 13, 10, true);
    // Read before the key is sent, so that exactly one new bell can be asked for.
    const int bells = s.bell_count();
    s.send(up);
    EXPECT_TRUE(s.wait_for([&](const PtySession& p) { return p.bell_count() == bells + 1; })) << s.dump();
    s.send(right);  // at the end: a blank goes into the line
    expect_cursor(s, 13, 11, true);
    s.send("!");
    expect_row_text(s, 13, 1, "? bc Ydef !");

    s.send("\x14");  // Ctrl-T
    expect_row_text(s, 25, 1, "1       2       3       4       5       6       7       8       9       10      ");
    // The cursor is back behind the "!" while row 25 shows the key line; the second Ctrl-T clears
    // that row.
    expect_cursor(s, 13, 12, true);
    s.send("\x14");
    expect_blank(s, 25, 1, 80);

    s.send("\r");
    expect_exit_zero(s);
    // The blank that the right arrow added is part of the value delivered.
    expect_row_text(s, 22, 1, "TEXT:[bc Ydef !]");
    expect_row_text(s, 14, 1, std::string(80, ' '));
}

TEST(EntryEndToEnd, RefusedEntryIsAskedAgainBelowTheMessages) {
    const struct {
        const char* typed;
        const char* message;  // nullptr: "Redo from start" alone
    } cases[] = {{"12abc", nullptr}, {"1e39", "Overflow"}, {"40000%", "Type mismatch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PtySession s;
        spawn_probe(s, "number");
        expect_cursor(s, 13, 10, true);
        s.send(std::string(c.typed) + "\r");
        // Without a message, "Redo from start" is on row 15 and the new prompt on row 16; a
        // message takes row 15 and moves both down by one.
        int row = 15;
        if (c.message) expect_row_text(s, row++, 1, c.message);
        expect_row_text(s, row, 1, "Redo from start");
        expect_row_text(s, row + 1, 1, "HEIGHT = ");
        expect_cursor(s, row + 1, 10, true);
        // The refused entry stays on the screen, and row 14 below it stays blank.
        expect_row_text(s, 13, 1, "HEIGHT = " + std::string(c.typed) + " ");
        expect_blank(s, 14, 1, 80);

        s.send("72\r");
        expect_exit_zero(s);
        expect_row_text(s, 22, 1, "VALUE: 72 ");
    }
}

// Home puts the cursor back at column 10, yet "*Break*" must appear at column 12, behind the two
// digits, and not write over them.
TEST(EntryEndToEnd, CtrlCBreaksBehindTheText) {
    PtySession s;
    spawn_probe(s, "number");
    expect_cursor(s, 13, 10, true);
    s.send("12");
    expect_cursor(s, 13, 12, true);
    s.send(home);  // the break still goes behind the whole text
    expect_cursor(s, 13, 10, true);
    break_run_at_entry(s, 13, 12);
    expect_row_text(s, 13, 1, "HEIGHT = 12*Break*");
    // The end was already seen while answering the key wait; this adds the check of its status.
    expect_exit_zero(s);
    expect_termios_restored(s);
}

}  // namespace
}  // namespace e2e
