// The terminal layer against what real terminals and users do: a key typed
// right after Esc, the kind of terminal (TERM, and tmux in between), and the
// locale named in the environment whether or not it is installed.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// Esc as a key of its own: sent, and read by the program before `then`
// follows, `gap` after the Esc (or at once if reading it took longer).
void esc_then(PtySession& s, std::chrono::milliseconds gap, std::string_view then, Loc loc = Loc::current()) {
    const auto sent = std::chrono::steady_clock::now();
    s.send("\x1b");
    // Nothing shows yet, so look at the input queue, closely.
    while (s.input_pending() != 0) {
        if (std::chrono::steady_clock::now() > sent + default_timeout) {
            ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << "the Esc was not read\n" << s.dump();
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_until(sent + gap);
    s.send(then);
}

// A fast typist: Esc and the next key 20 or 30 ms apart, well inside the
// time a terminal's sequence may take. Esc empties the line, and the keys
// after it go in as typed: 12, Esc, 36 is 36; 95, Esc, Enter is an empty
// line, which the ambient temperature takes as 0.
TEST(TerminalKeys, KeyRightAfterEscIsKeptAsTyped) {
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("12");
    expect_row_text(s, 13, 51, "HEIGHT = 12");
    esc_then(s, 30ms, "36");
    expect_row_text(s, 13, 51, "HEIGHT = 36 ");
    expect_cursor(s, 13, 62, true);
    EXPECT_EQ(s.bell_count(), 0);

    s.send("\r24\r12\ry\r");
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.cursor().visible && p.cursor().row > 6; })) << s.dump();
    s.send("95");
    ASSERT_TRUE(s.wait_for([](const PtySession& p) { return p.text(p.cursor().row).find("95") != std::string::npos; }))
        << s.dump();
    esc_then(s, 20ms, "\r");
    expect_row_text(s, 8, 1, "AMBIENT TEMPERATURE    = 0 [F]");
    EXPECT_EQ(s.bell_count(), 0);
}

// TERM=linux is the Linux console only when nothing sits in between: under
// tmux (TMUX set) the cursor shapes go as DECSCUSR, which tmux passes on and
// this terminal shows. The console's own codes mean nothing to it.
TEST(TerminalKinds, LinuxConsoleUnderTmuxGetsDecscusr) {
    const struct {
        const char* what;
        std::optional<std::string> tmux;
        CursorShape overwrite, insert;
    } cases[] = {
        {"TERM=linux inside tmux", "/tmp/tmux-0/default,1234,0", CursorShape::underline, CursorShape::block},
        {"TERM=linux on the console", std::nullopt, CursorShape::block, CursorShape::block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnOptions o;
        o.env = {{"TERM", "linux"}, {"TMUX", c.tmux}};
        PtySession s;
        spawn_corv00(s, o);
        walk_startup(s);
        expect_row_text(s, 13, 51, "HEIGHT = ");
        expect_cursor(s, 13, 60, true);
        EXPECT_TRUE(s.wait_for([&](const PtySession& p) { return p.cursor().shape == c.overwrite; })) << s.dump();
        s.send("\x1b[2~");  // Ins
        EXPECT_TRUE(s.wait_for([&](const PtySession& p) { return p.cursor().shape == c.insert; })) << s.dump();
        break_run_at_entry(s, 13, 60);
        expect_exit_zero(s);
    }
}

// The locale variable that is set first decides; a name that says UTF-8
// means UTF-8 even where no locale of that name is installed. A typed é
// then comes back as é; in a single-byte locale its two bytes are two
// characters, shown as ASCII look-alikes.
TEST(TerminalKinds, LocaleNamedInTheEnvironment) {
    const struct {
        std::vector<std::pair<std::string, std::optional<std::string>>> env;
        const char* shown;
        int end_col;  // behind the typed text
    } cases[] = {
        {{{"LANG", "en_US.UTF-8"}}, "HEIGHT = \xc3\xa9", 61},
        {{{"LANG", "C"}, {"LC_CTYPE", "xx_YY.utf8"}}, "HEIGHT = \xc3\xa9", 61},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, "HEIGHT = +-", 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SpawnOptions o;
        o.env = c.env;
        PtySession s;
        spawn_corv00(s, o);
        walk_startup(s);
        expect_dimension_entry(s);
        s.send("\xc3\xa9");
        const int cells = c.end_col - 51;
        EXPECT_TRUE(s.wait_for([&](const PtySession& p) { return p.text(13, 51, cells) == c.shown; })) << s.dump();
        break_run_at_entry(s, 13, c.end_col);
        expect_exit_zero(s);
    }
}

}  // namespace
}  // namespace e2e
