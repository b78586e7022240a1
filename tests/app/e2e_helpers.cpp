/*
 * Compares a terminal session's screen, cursor, colours and exit with what a test expects, and
 * drives a program through its opening screens and its end. Most checks hand a condition to the
 * session's waiting calls and return as soon as it holds; when the time runs out they add a
 * failure at the caller's location with a dump of the screen. Whole screens are kept as data,
 * turned into a map of cells and compared cell by cell. Failures are non-fatal, so a walk goes on
 * sending keys after one. Rows and columns count from 1.
 */
#include "e2e_helpers.hpp"

#include <map>

namespace e2e {

namespace {

std::string colour_name(int c) {
    if (c == colour_default) return "default";
    if (c == colour_other) return "other";
    return std::to_string(c);
}

std::string at(int row, int col) { return "row " + std::to_string(row) + ", column " + std::to_string(col); }

// Adds one non-fatal failure at the caller's place in the source. The rows listed also get their
// colours printed, since the plain dump alone would not explain a colour mismatch.
void report(const PtySession& s, const Loc& loc, const std::string& what, std::initializer_list<int> rows = {}) {
    std::string msg = what + "\n" + s.dump();
    // Rows outside the screen are passed over, so a wrong row number in a test still gives a
    // readable failure.
    for (int r : rows)
        if (r >= 1 && r <= s.rows()) msg += "colours of row " + std::to_string(r) + ":\n" + s.colour_dump(r);
    ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << msg;
}

// Cells the screen's lines own, with what each must hold.
struct Want {
    char ch;  // 0: any non-blank only at the first cell of a free line, else any
    int fg;
    int bg;
    bool free_first;
};

}  // namespace

std::string corv00_binary() { return CORV00_BINARY; }
std::string fault_probe_binary() { return FAULT_PROBE_BINARY; }

// Works in two passes: first the map of owned cells is built from the expected lines, then the
// whole screen is walked and each cell is held against its entry or, without one, against the
// blank rule. It takes the screen as it stands and does not wait.
std::string screen_mismatches(const PtySession& s, const ExpectedScreen& e) {
    std::map<std::pair<int, int>, Want> want;
    std::string out;
    // One byte of text becomes one cell, so fixed lines must be plain ASCII. Blanks inside a text
    // are owned too: the cell must then be a blank on the line's own background.
    for (const Line& l : e.lines)
        for (std::size_t i = 0; i < l.text.size(); ++i)
            want[{l.row, l.col + static_cast<int>(i)}] = {l.text[i], l.fg, l.bg, false};
    for (const FreeLine& f : e.free_lines) {
        // The free text runs from its start column to its last non-blank.
        int last = f.col;
        // An empty row leaves last at the start column, so the length is 1 and that one cell is
        // then reported as not starting the line. A stray character further right counts as part
        // of the free text and lengthens it.
        for (int c = f.col; c <= s.cols(); ++c)
            if (s.cell(f.row, c).chars != " ") last = c;
        if (last - f.col + 1 > f.max_len)
            out += "free line on row " + std::to_string(f.row) + " is " + std::to_string(last - f.col + 1) +
                   " long, more than " + std::to_string(f.max_len) + "\n";
        // Only the first cell must be non-blank; the gaps between words may be blanks.
        for (int c = f.col; c <= last; ++c) want[{f.row, c}] = {0, f.fg, f.bg, c == f.col};
    }
    int bad = 0;
    for (int r = 1; r <= s.rows(); ++r) {
        for (int c = 1; c <= s.cols(); ++c) {
            const CellInfo ci = s.cell(r, c);
            std::string why;
            auto it = want.find({r, c});
            if (it == want.end()) {
                if (ci.chars != " ") why = "expected a blank, found \"" + ci.chars + "\"";
                else if (ci.bg != e.blank_bg) why = "blank on background " + colour_name(ci.bg);
            } else {
                const Want& w = it->second;
                // The tests run from text to colour to blinking and stop at the first that fails,
                // so a cell gives at most one reason. The foreground is skipped on a blank, where
                // it cannot be seen.
                if (w.ch != 0 && ci.chars != std::string(1, w.ch))
                    why = "expected \"" + std::string(1, w.ch) + "\", found \"" + ci.chars + "\"";
                else if (w.free_first && ci.chars == " ") why = "free line does not start here";
                else if (ci.chars != " " && ci.fg != w.fg)
                    why = "foreground " + colour_name(ci.fg) + ", expected " + colour_name(w.fg);
                else if (ci.bg != w.bg) why = "background " + colour_name(ci.bg) + ", expected " + colour_name(w.bg);
                else if (ci.blink) why = "blinking";
            }
            // The count goes up only for a cell with a reason, and goes on past the 20 that are
            // printed: 23 bad cells give 20 lines and "... 3 more cells differ".
            if (!why.empty() && ++bad <= 20) out += at(r, c) + ": " + why + "\n";
        }
    }
    if (bad > 20) out += "... " + std::to_string(bad - 20) + " more cells differ\n";
    return out;
}

// The full comparison is the wait condition, so a half-drawn screen merely keeps the wait going.
// The mismatches are worked out again after the timeout, to describe the screen that is dumped.
void expect_screen(PtySession& s, const ExpectedScreen& e, std::chrono::milliseconds timeout, Loc loc) {
    if (s.wait_for([&](const PtySession& p) { return screen_mismatches(p, e).empty(); }, timeout)) return;
    std::string why = screen_mismatches(s, e);
    std::vector<int> rows;
    for (const Line& l : e.lines) rows.push_back(l.row);
    std::string msg = "screen differs:\n" + why + "\n" + s.dump();
    int shown = 0;
    for (int r = 1; r <= s.rows() && shown < 3; ++r) {
        // The comma closes the number, so "row 1," is not found inside "row 12,". Colours are
        // printed for the first three rows named this way.
        if (why.find("row " + std::to_string(r) + ",") == std::string::npos) continue;
        msg += "colours of row " + std::to_string(r) + ":\n" + s.colour_dump(r);
        ++shown;
    }
    ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << msg;
}

void expect_row_text(PtySession& s, int row, int col, std::string_view text, Loc loc) {
    if (s.wait_for_text(row, col, text)) return;
    report(s, loc,
           "expected \"" + std::string(text) + "\" at " + at(row, col) + ", found \"" +
               s.text(row, col, static_cast<int>(text.size())) + "\"");
}

// Both end columns are included. Text and blinking are not looked at, so a range of blanks passes
// on its background alone.
void expect_colour(PtySession& s, int row, int col_from, int col_to, int fg, int bg, Loc loc) {
    auto ok = [&](const PtySession& p) {
        for (int c = col_from; c <= col_to; ++c) {
            const CellInfo ci = p.cell(row, c);
            if ((ci.chars != " " && ci.fg != fg) || ci.bg != bg) return false;
        }
        return true;
    };
    if (s.wait_for(ok)) return;
    report(s, loc,
           "expected " + colour_name(fg) + " on " + colour_name(bg) + " on row " + std::to_string(row) + ", columns " +
               std::to_string(col_from) + " to " + std::to_string(col_to),
           {row});
}

void expect_blank(PtySession& s, int row, int col_from, int col_to, Loc loc) {
    // Needs col_to to be at least col_from - 1, or the unsigned length becomes huge. Columns 32 to
    // 80 give 49 blanks; colours are not checked.
    const std::string blanks(static_cast<std::size_t>(col_to - col_from + 1), ' ');
    if (s.wait_for_text(row, col_from, blanks)) return;
    report(s, loc,
           "expected blanks on row " + std::to_string(row) + ", columns " + std::to_string(col_from) + " to " +
               std::to_string(col_to));
}

void expect_cursor(PtySession& s, int row, int col, bool visible, Loc loc) {
    auto ok = [&](const PtySession& p) {
        const CursorInfo c = p.cursor();
        return c.row == row && c.col == col && c.visible == visible;
    };
    if (s.wait_for(ok)) return;
    report(s, loc, "expected the cursor " + std::string(visible ? "shown" : "hidden") + " at " + at(row, col));
}

void expect_cursor_hidden(PtySession& s, Loc loc) {
    if (s.wait_for([](const PtySession& p) { return !p.cursor().visible; })) return;
    report(s, loc, "expected the cursor hidden");
}

// A run that does not end and one that ends badly are told apart; death by a signal fails as well,
// whatever the code holds.
void expect_exit_zero(PtySession& s, std::chrono::milliseconds timeout, Loc loc) {
    const auto e = s.wait_exit(timeout);
    if (!e) {
        report(s, loc, "the program did not end");
        return;
    }
    if (!e->exited || e->code != 0) report(s, loc, "expected exit status 0, got " + e->describe());
}

// Compares once without waiting, so call it after the child's end has been seen.
void expect_termios_restored(const PtySession& s, Loc loc) {
    const std::string d = termios_diff(s.termios_at_spawn(), s.termios_now());
    if (!d.empty())
        ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line()))
            << "terminal settings differ from those before the run: " << d;
}

// Pumps before each look and tests the clock last, so the condition is checked at least once even
// for a zero window, and once more at or after its end.
bool holds_for(PtySession& s, const std::function<bool(const PtySession&)>& pred, std::chrono::milliseconds window) {
    const auto end = std::chrono::steady_clock::now() + window;
    for (;;) {
        s.pump(std::chrono::milliseconds(20));
        if (!pred(s)) return false;
        if (std::chrono::steady_clock::now() >= end) return true;
    }
}

// Built once and shared by reference. Lines give row, column, foreground, background and text;
// leading blanks count, so the address on row 4 starts at column 25 but shows from column 30.
const ExpectedScreen& notice_screen() {
    static const ExpectedScreen e{
        {
            {2, 12, 12, 0, "C O R V A N E   E N G I N E E R I N G   C O M P A N Y"},
            {4, 25, 12, 0, "     417 Birch Point"},
            {5, 25, 12, 0, "  Tarne, Norlandia 00000"},
            {7, 28, 9, 0, "V E N T I Q U A R D"},
            {8, 19, 9, 0, "Enclosure Climate Equipment Sizing Guide"},
            {14, 7, 15, 0, "our customers as an aid in the selection and use of our products."},
            {16, 6, 15, 0, "Corvane Engineering offers no guarantee or warranty as to the specific "},
            {17, 6, 15, 0, "applicability of this program as actual conditions may vary and methods "},
            {18, 16, 15, 0, "of use of our product are beyond our control."},
            {23, 24, 15, 0, "PRESS ANY KEY TO CONTINUE"},
        },
        {
            {10, 18, 63, 14, 0},  // the rights notice
            {13, 2, 79, 15, 0},   // the notice's opening line
        },
    };
    return e;
}

// Spacing and capitals differ from the notice screen, so a notice still standing cannot pass for
// this one.
const ExpectedScreen& title_screen() {
    static const ExpectedScreen e{
        {
            {2, 12, 12, 0, "C O R V A N E    E N G I N E E R I N G    C O M P A N Y"},
            {4, 25, 12, 0, "     417 Birch Point"},
            {5, 25, 12, 0, "  Tarne, Norlandia 00000"},
            {7, 28, 9, 0, "V E N T I Q U A R D "},
            {8, 19, 9, 0, "Enclosure Climate Equipment Sizing Guide"},
            {10, 30, 15, 0, " Version 1.03"},
            // The paragraph does not fit behind column 5 of row 12, so it
            // starts on row 13 and wraps at column 80.
            {13, 1, 15, 0, "This program will help select air conditioners, heat exchangers, fan packages,  "},
            {14, 1, 15, 0, "  and electric heaters for use in electrical enclosures, in order to provide a  "},
            {15, 1, 15, 0, "                     temperature controlled environment."},
            {18, 23, 15, 0, "For more information contact:"},
            {19, 55, 14, 0, "  CORVANE ENGINEERING  "},
            {20, 55, 14, 0, "    417 Birch Point      "},
            {21, 55, 14, 0, "    Tarne, NL 00000  "},
            {22, 55, 14, 0, "    (000) 555-0100"},
            {23, 24, 15, 0, "Press any key to continue"},
        },
        {},
    };
    return e;
}

// The question fills columns 1 to 49 and the nine characters of "HEIGHT = " fill 51 to 59, which
// puts the cursor at column 60. It is checked separately because the screen comparison ignores the
// cursor.
void expect_dimension_entry(PtySession& s, Loc loc) {
    static const ExpectedScreen e{
        {
            {2, 10, 12, 0, "CORVANE ENGINEERING -"},
            {2, 32, 9, 0, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"},
            {13, 1, 15, 0, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES."},
            {13, 51, 15, 0, "HEIGHT = "},
        },
        {},
    };
    expect_screen(s, e, default_timeout, loc);
    auto ok = [](const PtySession& p) {
        const CursorInfo c = p.cursor();
        return c.row == 13 && c.col == 60 && c.visible && c.shape == CursorShape::underline;
    };
    if (!s.wait_for(ok)) report(s, loc, "expected the underline cursor shown at row 13, column 60");
}

void break_run_at_entry(PtySession& s, int row, int col, Loc loc) {
    s.send("\x03");
    expect_row_text(s, row, col, "*Break*", loc);
    expect_row_text(s, row + 1, 1, "Hit any key to return to system", loc);
    answer_hit_any_key(s, loc);
}

// Returns on any end of the run; the exit status is left for the caller to check.
void answer_hit_any_key(PtySession& s, Loc loc) {
    const auto end = std::chrono::steady_clock::now() + default_timeout;
    while (std::chrono::steady_clock::now() < end) {
        s.send("x");
        if (s.wait_exit(100ms)) return;
    }
    report(s, loc, "no key ended the end-of-run wait");
}

void spawn_corv00(PtySession& s, SpawnOptions opts) { s.spawn({corv00_binary()}, opts); }

// Each key is held back until its screen is complete. It returns right after the second key,
// without waiting for the dialogue to appear.
void walk_startup(PtySession& s, Loc loc) {
    expect_screen(s, notice_screen(), default_timeout, loc);
    s.send("x");
    expect_screen(s, title_screen(), default_timeout, loc);
    s.send("x");
}

}  // namespace e2e
