// Ends of a run from outside the dialogue: a termination signal while the
// program waits, and the end of redirected input.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

bool ended_by_term(const ExitInfo& e) { return (e.signaled && e.sig == SIGTERM) || (e.exited && e.code == 0); }

// Wherever it waits, SIGTERM ends the run and the terminal is given back:
// its settings as found, the cursor shown in the terminal's own shape.
TEST(RunEnd, TerminationSignalGivesTheTerminalBack) {
    const struct {
        const char* where;
        std::function<void(PtySession&)> go_there;
    } waits[] = {
        {"notice screen", [](PtySession& s) { expect_screen(s, notice_screen()); }},
        {"title screen",
         [](PtySession& s) {
             expect_screen(s, notice_screen());
             s.send("x");
             expect_screen(s, title_screen());
         }},
        {"height entry",
         [](PtySession& s) {
             walk_startup(s);
             expect_dimension_entry(s);
             s.send("12");  // the underline cursor of overwrite mode is up
             expect_row_text(s, 13, 60, "12");
             ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.cursor().shape == CursorShape::underline; }));
         }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.where);
        PtySession s;
        spawn_corv00(s);
        w.go_there(s);
        s.kill(SIGTERM);
        const auto e = s.wait_exit();
        ASSERT_TRUE(e) << "SIGTERM did not end the run\n" << s.dump();
        EXPECT_TRUE(ended_by_term(*e)) << e->describe();
        expect_termios_restored(s);
        const CursorInfo c = s.cursor();
        EXPECT_TRUE(c.visible) << s.dump();
        EXPECT_EQ(c.shape, CursorShape::block);
    }
}

// Input that is not the terminal ends by itself: no key ever comes after
// its end, so the run must not wait for one.
TEST(RunEnd, EndOfRedirectedInputEndsTheRun) {
    const struct {
        const char* name;
        StdinMode in;
        StdoutMode out;
        const char* keys;  // written to the stdin pipe before it is closed
    } cases[] = {
        {"stdin /dev/null, screen on the terminal", StdinMode::dev_null, StdoutMode::tty, ""},
        {"stdin /dev/null, output to a pipe", StdinMode::dev_null, StdoutMode::pipe, ""},
        {"stdin an empty pipe, output to a pipe", StdinMode::pipe, StdoutMode::pipe, ""},
        {"stdin a pipe with keys, screen on the terminal", StdinMode::pipe, StdoutMode::tty, "xx12\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnOptions o;
        o.stdin_mode = c.in;
        o.stdout_mode = c.out;
        PtySession s;
        spawn_corv00(s, o);
        if (c.in == StdinMode::pipe) {
            s.send_stdin(c.keys);
            s.close_stdin();
        }
        expect_exit_zero(s);
        expect_termios_restored(s);
        if (c.out == StdoutMode::tty) {
            EXPECT_TRUE(s.cursor().visible) << s.dump();
        }
    }
}

}  // namespace
}  // namespace e2e
