// Assertions on a PtySession's screen, and the walks through the program
// that many end-to-end tests share.
//
// Every expect_* helper waits (pumping output) until its condition holds and
// reports a failure at the caller's line, with the screen, only when the
// timeout runs out; so a helper can be called right after a key is sent.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"

namespace e2e {

using Loc = std::source_location;

// The programs under test (paths given by the build).
std::string corv00_binary();
std::string fault_probe_binary();

// A text that must stand at (row, col) in fg on bg, not blinking.
struct Line {
    int row;
    int col;
    int fg;
    int bg;
    std::string text;
};

// A line whose wording is free: it must start at col with a non-blank,
// be at most max_len long, and be written in fg on bg.
struct FreeLine {
    int row;
    int col;
    int max_len;
    int fg;
    int bg;
};

// A whole screen: every cell not covered by a line must be a blank on
// blank_bg (its foreground does not show and is not checked).
struct ExpectedScreen {
    std::vector<Line> lines;
    std::vector<FreeLine> free_lines;
    int blank_bg = 0;
};

// The mismatches of the screen as it stands now; empty when it matches.
std::string screen_mismatches(const PtySession& s, const ExpectedScreen& e);

void expect_screen(PtySession& s, const ExpectedScreen& e, std::chrono::milliseconds timeout = default_timeout,
                   Loc loc = Loc::current());
void expect_row_text(PtySession& s, int row, int col, std::string_view text, Loc loc = Loc::current());
// Every cell of row from col_from to col_to on bg, and in fg where it is not
// a blank (colour_default allowed).
void expect_colour(PtySession& s, int row, int col_from, int col_to, int fg, int bg, Loc loc = Loc::current());
// Blanks (spaces) from col_from to col_to of row.
void expect_blank(PtySession& s, int row, int col_from, int col_to, Loc loc = Loc::current());
void expect_cursor(PtySession& s, int row, int col, bool visible, Loc loc = Loc::current());
void expect_cursor_hidden(PtySession& s, Loc loc = Loc::current());

// The child ends within the timeout with exit status 0.
void expect_exit_zero(PtySession& s, std::chrono::milliseconds timeout = default_timeout, Loc loc = Loc::current());
// The terminal settings after the run are those the run found.
void expect_termios_restored(const PtySession& s, Loc loc = Loc::current());

// Negative checks only: pumps output for the window and tells whether the
// condition held throughout. Never used to wait for something to happen.
bool holds_for(PtySession& s, const std::function<bool(const PtySession&)>& pred, std::chrono::milliseconds window);

// The two start-up screens as laid out on the program's screen.
const ExpectedScreen& notice_screen();
const ExpectedScreen& title_screen();

// The first screen of the dialogue: the heading, the height question, and
// the entry open behind "HEIGHT = " with the underline cursor.
void expect_dimension_entry(PtySession& s, Loc loc = Loc::current());

// Ctrl-C in the entry whose text ends at (row, col): "*Break*" there,
// "Hit any key to return to system" on the next row, and a key ends the run.
void break_run_at_entry(PtySession& s, int row, int col, Loc loc = Loc::current());

// Presses a key until the run ends: the end-of-run wait throws away keys
// typed before its short pause, so one key sent at once may go unheard.
void answer_hit_any_key(PtySession& s, Loc loc = Loc::current());

// Starts corv00 with the usual terminal (80x25, xterm-256color, UTF-8).
void spawn_corv00(PtySession& s, SpawnOptions opts = {});
// Waits for each start-up screen and ends it with a key: the run then
// stands where the dialogue begins.
void walk_startup(PtySession& s, Loc loc = Loc::current());

}  // namespace e2e
