// Screen output that stalls or fails. A stalled output (a terminal nobody
// reads, a full pipe) is waited for, however long, and an ending signal
// still ends the run meanwhile and gives the modes back. An output that
// fails for good (its reader gone) ends the run: the terminal given back, a
// one-line message on standard error, status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

bool output_has(PtySession& s, const std::string& text) {
    return s.wait_for([&text](const PtySession& p) { return p.piped_output().find(text) != std::string::npos; });
}

// To the height entry with the screen on the terminal or into a pipe.
void to_height_entry(PtySession& s, StdoutMode out) {
    if (out == StdoutMode::tty) {
        walk_startup(s);
        expect_dimension_entry(s);
        return;
    }
    // Single words: the frames may skip the blanks between them.
    ASSERT_TRUE(output_has(s, "CONTINUE")) << s.piped_output();
    s.send("x");
    ASSERT_TRUE(output_has(s, "continue")) << s.piped_output();
    s.send("x");
    ASSERT_TRUE(output_has(s, "HEIGHT")) << s.piped_output();
}

// With the output frozen, Ctrl-T (the key-label line on and off, a row of
// output each) until the program stops reading keys: its input then stays
// unread, because it waits on its output.
bool stall_output(PtySession& s) {
    s.freeze_output(true);
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
        s.send(std::string(256, '\x14'));
        const int unread = s.input_pending();
        if (unread == 0) continue;
        std::this_thread::sleep_for(500ms);
        if (s.input_pending() == unread) return true;
    }
    return false;
}

// SIGTERM or SIGHUP while the program waits to write: it dies by the signal
// within moments, with the terminal's modes as found.
TEST(ScreenOutput, EndingSignalWhileTheOutputIsBlocked) {
    for (StdoutMode out : {StdoutMode::tty, StdoutMode::pipe}) {
        for (int sig : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(strsignal(sig)) +
                         (out == StdoutMode::tty ? ", the terminal not read" : ", standard output a full pipe"));
            SpawnOptions o;
            o.stdout_mode = out;
            PtySession s;
            spawn_corv00(s, o);
            to_height_entry(s, out);
            ASSERT_TRUE(stall_output(s)) << "the output never stalled";
            s.kill(sig);
            const auto e = s.wait_exit(5s);
            ASSERT_TRUE(e) << "the signal did not end the run";
            EXPECT_TRUE(e->signaled && e->sig == sig) << e->describe();
            expect_termios_restored(s);
        }
    }
}

// A non-blocking terminal nobody reads for 7 s: the program waits for it,
// then draws what follows as usual and gives the cursor back at the end.
TEST(ScreenOutput, StalledNonBlockingTerminalIsWaitedFor) {
    SpawnOptions o;
    o.nonblocking_tty = true;
    PtySession s;
    spawn_corv00(s, o);
    to_height_entry(s, StdoutMode::tty);
    ASSERT_TRUE(stall_output(s)) << "the output never stalled";
    std::this_thread::sleep_for(7s);
    s.freeze_output(false);

    // The stall left thousands of Ctrl-T queued, each a frame to draw, and
    // a slow build under load takes longer over them than one key's wait.
    s.send("36\r");
    ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.input_pending() == 0; }, 120s))
        << "the keys queued behind the stall were never read";
    expect_row_text(s, 13, 51, "HEIGHT = 36");
    expect_row_text(s, 15, 51, "WIDTH = ");
    expect_cursor(s, 15, 59, true);
    break_run_at_entry(s, 15, 59);
    expect_exit_zero(s);
    expect_termios_restored(s);
    EXPECT_TRUE(s.cursor().visible) << s.dump();
    EXPECT_EQ(s.cursor().shape, CursorShape::block);
}

// corv00 | head -c 100, typed at a shell: head takes its 100 bytes and
// goes; the program does not wait on for keys with the keyboard raw, but
// ends, says why and gives the terminal back.
TEST(ScreenOutput, OutputIntoAReaderThatGoesEndsTheRun) {
    PtySession s;
    s.spawn({"/bin/bash", "-c", "\"$0\" | head -c 100 >/dev/null; echo \"status ${PIPESTATUS[0]}\"", corv00_binary()});
    const auto e = s.wait_exit();
    ASSERT_TRUE(e) << "the run did not end\n" << s.dump();
    expect_row_text(s, 1, 1, "corv00: cannot write the screen: Broken pipe");
    expect_row_text(s, 2, 1, "status 1");
    expect_termios_restored(s);
}

}  // namespace
}  // namespace e2e
