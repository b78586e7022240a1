// The pty harness proven on the shell, independently of the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "pty_session.hpp"

namespace e2e {
namespace {

std::vector<std::string> sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

// The PC palette swaps the red and blue bits of the terminal's colour numbers: red 31 is 1 and
// becomes 4, yellow 33 is 3 and becomes 6, and bright yellow 93 is 11 and becomes 14. Cells drawn
// without a colour must report colour_default, not 7 or 0.
TEST(PtyHarness, MapsSgrColoursToPcPaletteAndKeepsDefaultApart) {
    PtySession s;
    s.spawn(
        sh("printf '\\033[31mR\\033[34mB\\033[94mL\\033[91mr\\033[93mY\\033[97mW\\033[37mg"
           "\\033[30;47mk\\033[0mD\\033[5;33;44mZ\\033[0;36;41mc\\033[0m'"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "RBLrYWgkDZc")) << s.dump();
    struct Want {
        int col, fg, bg;
        bool blink;
    };
    // One entry for each printed letter, in column order. The background stays default until the
    // 47 before "k", and the reset before "D" brings both defaults back.
    const Want table[] = {
        {1, 4, colour_default, false},
        {2, 1, colour_default, false},
        {3, 9, colour_default, false},
        {4, 12, colour_default, false},
        {5, 14, colour_default, false},
        {6, 15, colour_default, false},
        {7, 7, colour_default, false},
        {8, 0, 7, false},
        {9, colour_default, colour_default, false},
        {10, 6, 1, true},
        {11, 3, 4, false},
    };
    for (const Want& w : table) {
        const CellInfo c = s.cell(1, w.col);
        EXPECT_EQ(c.fg, w.fg) << "column " << w.col;
        EXPECT_EQ(c.bg, w.bg) << "column " << w.col;
        EXPECT_EQ(c.blink, w.blink) << "column " << w.col;
    }
    const auto e = s.wait_exit();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->exited && e->code == 0) << e->describe();
}

// The three octal bytes are one UTF-8 character, U+2584, and must fill one cell. It lands in
// column 80, and row 4 must stay blank, so filling the last column does not spill over.
TEST(PtyHarness, ReadsTextAsUtf8AndPadsTheRow) {
    PtySession s;
    s.spawn(sh("printf '\\033[3;78Hab\\342\\226\\204'"));
    ASSERT_TRUE(s.wait_for_text(3, 78, "ab\u2584")) << s.dump();
    EXPECT_EQ(s.cell(3, 80).chars, "\u2584");
    EXPECT_EQ(s.text(3), std::string(77, ' ') + "ab\u2584");
    EXPECT_EQ(s.cell(4, 1).chars, " ");
}

TEST(PtyHarness, TracksCursorPositionVisibilityAndShape) {
    PtySession s;
    // Echo is off so that the return keys sent later do not move the cursor. Each read holds the
    // script still while the state is examined; the X printed at column 10 leaves the cursor at
    // 11.
    s.spawn(sh("stty -echo; printf '\\033[5;10H\\033[?25lX'; read x; printf '\\033[?25h\\033[4 q\\033[12;3H'; read x"));
    ASSERT_TRUE(s.wait_for([](const PtySession& p) {
        const CursorInfo c = p.cursor();
        return c.row == 5 && c.col == 11 && !c.visible;
    })) << s.dump();
    s.send("\r");
    ASSERT_TRUE(s.wait_for([](const PtySession& p) {
        const CursorInfo c = p.cursor();
        return c.row == 12 && c.col == 3 && c.visible && c.shape == CursorShape::underline;
    })) << s.dump();
    s.send("\r");
    ASSERT_TRUE(s.wait_exit());
}

TEST(PtyHarness, ResizeReachesTheChild) {
    PtySession s;
    s.spawn(sh("stty size; read x; stty size"));
    // Waiting for the first size makes sure it was taken before the resize.
    ASSERT_TRUE(s.wait_for_text(1, 1, "25 80")) << s.dump();
    s.resize(30, 100);
    s.send("\r");
    // Echo is on here, so the return key itself moves the cursor from row 2 to row 3, where the
    // second size is printed.
    ASSERT_TRUE(s.wait_for_text(3, 1, "30 100")) << s.dump();
    EXPECT_EQ(s.rows(), 30);
    EXPECT_EQ(s.text(3).size(), 100u);
}

TEST(PtyHarness, AnswersCursorQueriesOnlyWhenAsked) {
    // Raw mode is needed because the reply carries no line end. The reply to a query made at row
    // 3, column 7 is six bytes, ESC [ 3 ; 7 R, which is what dd reads; od shows the ESC as 033,
    // giving "033[3;7R" on row 5.
    const std::string script =
        "stty raw -echo; printf '\\033[3;7H\\033[6n'; r=$(dd bs=1 count=6 2>/dev/null | od -An -c | tr -d ' '); "
        "printf '\\033[5;1H%s' \"$r\"";
    {
        SpawnOptions o;
        o.answer_queries = true;
        PtySession s;
        s.spawn(sh(script), o);
        ASSERT_TRUE(s.wait_exit()) << s.dump();
        EXPECT_EQ(s.text(5, 1, 10), "033[3;7R  ") << s.dump();
    }
    {
        PtySession s;
        s.spawn(sh(script));
        // With no reply dd goes on waiting for its six bytes, so the script must still be running.
        EXPECT_FALSE(s.wait_exit(300ms)) << "the query was answered\n" << s.dump();
    }
}

TEST(PtyHarness, ReportsExitStatusAndSignal) {
    {
        PtySession s;
        s.spawn(sh("exit 3"));
        const auto e = s.wait_exit();
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->exited);
        EXPECT_EQ(e->code, 3);
    }
    {
        PtySession s;
        s.spawn({"/bin/sleep", "100"});
        s.kill(SIGTERM);
        const auto e = s.wait_exit();
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->signaled);
        EXPECT_EQ(e->sig, SIGTERM);
    }
    {
        PtySession s;
        s.spawn({"/nonexistent/program"});
        const auto e = s.wait_exit();
        ASSERT_TRUE(e);
        // A program that cannot be started shows up as a child ending with 127, the shell's code
        // for a command not found.
        EXPECT_EQ(e->code, 127);
    }
}

TEST(PtyHarness, WaitForGivesUpAtItsTimeout) {
    PtySession s;
    s.spawn({"/bin/sleep", "30"});
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.wait_for_text(1, 1, "never", 200ms));
    // The limit is far above the 200 ms asked for, so a slow machine does not fail the test, while
    // a wait for the sleeping child's end would.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    EXPECT_FALSE(s.wait_exit(100ms));
    EXPECT_TRUE(s.running());
}  // the destructor kills and reaps the child

// About 26,000 bytes of lines come before the final clear and "END". The screen is read with no
// further wait, so wait_exit must have taken in the output up to its last byte.
TEST(PtyHarness, SeesEveryByteWrittenJustBeforeExit) {
    PtySession s;
    s.spawn(sh("i=0; while [ $i -lt 3000 ]; do echo line$i; i=$((i+1)); done; printf '\\033[2J\\033[HEND'"));
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.text(1, 1, 3), "END") << s.dump();
}

// Settings left raw must show as a difference, settings saved and put back must not, and an
// adjustment made through the options must belong to the starting state.
TEST(PtyHarness, ComparesTerminalSettingsBeforeAndAfter) {
    {
        PtySession s;
        s.spawn(sh("stty raw -echo"));
        ASSERT_TRUE(s.wait_exit());
        EXPECT_NE(termios_diff(s.termios_at_spawn(), s.termios_now()), "");
    }
    {
        PtySession s;
        s.spawn(sh("saved=$(stty -g); stty raw -echo; stty \"$saved\""));
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(termios_diff(s.termios_at_spawn(), s.termios_now()), "");
    }
    {
        SpawnOptions o;
        o.adjust_termios = [](termios& t) { t.c_cc[VKILL] = 0x0b; };
        PtySession s;
        s.spawn(sh("stty -a"), o);
        ASSERT_TRUE(s.wait_exit());
        // The snapshot already holds the changed key, so the change is not counted as the child's
        // doing.
        EXPECT_EQ(s.termios_at_spawn().c_cc[VKILL], 0x0b);
        EXPECT_EQ(termios_diff(s.termios_at_spawn(), s.termios_now()), "");
        bool shown = false;
        // The row on which stty prints this setting is not fixed, so the whole screen is searched.
        for (int r = 1; r <= 25; ++r) shown |= s.text(r).find("kill = ^K") != std::string::npos;
        EXPECT_TRUE(shown) << s.dump();
    }
}

TEST(PtyHarness, RedirectsStdinAndStdout) {
    const std::string probe =
        "[ -t 0 ] && echo in-tty || echo in-redirected; [ -t 1 ] && echo out-tty || echo out-redirected";
    {
        SpawnOptions o;
        o.stdin_mode = StdinMode::dev_null;
        PtySession s;
        s.spawn(sh(probe), o);
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.text(1, 1, 13), "in-redirected") << s.dump();
        EXPECT_EQ(s.text(2, 1, 7), "out-tty") << s.dump();
    }
    {
        SpawnOptions o;
        o.stdout_mode = StdoutMode::pipe;
        PtySession s;
        s.spawn(sh(probe + "; echo err >&2"), o);
        ASSERT_TRUE(s.wait_exit());
        // Lines end in a bare newline because no terminal handles this output. Standard error
        // still goes to the terminal, so "err" is the first thing on the screen.
        EXPECT_EQ(s.piped_output(), "in-tty\nout-redirected\n");
        EXPECT_EQ(s.text(1, 1, 3), "err") << s.dump();
    }
    {
        SpawnOptions o;
        o.stdin_mode = StdinMode::pipe;
        PtySession s;
        s.spawn(sh("tr a-z A-Z"), o);
        s.send_stdin("hello\n");
        // tr reads until its input ends, so without the close the child would not exit.
        s.close_stdin();
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.text(1, 1, 5), "HELLO") << s.dump();
    }
}

TEST(PtyHarness, GivesTheChildAFixedTerminalEnvironment) {
    ::setenv("NO87", "1", 1);
    {
        PtySession s;
        // The variable set in the test's own process must not reach the child. The form without a
        // colon prints the fallback only when a variable is unset, not when it is empty.
        s.spawn(sh("echo \"$TERM $LANG ${NO87-unset} ${LC_ALL-none}\""));
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.text(1, 1, 34), "xterm-256color C.UTF-8 unset none ") << s.dump();
    }
    {
        SpawnOptions o;
        // Entries given here override the fixed environment, and nullopt removes a variable
        // altogether.
        o.env = {{"TERM", "vt100"}, {"NO87", "x"}, {"LANG", std::nullopt}};
        PtySession s;
        s.spawn(sh("echo \"$TERM ${LANG-unset} $NO87\""), o);
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.text(1, 1, 15), "vt100 unset x  ") << s.dump();
    }
    ::unsetenv("NO87");
}

}  // namespace
}  // namespace e2e
