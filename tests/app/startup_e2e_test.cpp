// The two start-up screens of a run, as the user's terminal shows them.
#include <gtest/gtest.h>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// Settings the program cannot guess: it must give back what it found, not
// a standard set.
SpawnOptions odd_settings() {
    SpawnOptions o;
    o.adjust_termios = [](termios& t) {
        t.c_cc[VKILL] = 0x0b;
        t.c_cc[VEOF] = 0x1a;
        t.c_lflag &= ~static_cast<tcflag_t>(ECHOKE);
    };
    return o;
}

TEST(StartupScreens, NoticeThenTitleCellByCellEachEndedByAKey) {
    PtySession s;
    spawn_corv00(s, odd_settings());
    expect_screen(s, notice_screen());
    expect_cursor_hidden(s);

    s.send("x");
    expect_screen(s, title_screen());
    expect_cursor_hidden(s);

    s.send("x");
    // The keys are thrown away: the first entry starts empty.
    expect_dimension_entry(s);
    break_run_at_entry(s, 13, 60);
    expect_exit_zero(s);
    expect_termios_restored(s);
    expect_cursor(s, 15, 1, true);
    EXPECT_EQ(s.cursor().shape, CursorShape::block);
}

// Keys as terminals send them: each is one key, so it ends the notice screen
// and leaves nothing behind that would end the title screen too.
TEST(StartupScreens, AnyKeyEndsTheWaitAsOneKey) {
    const struct {
        const char* name;
        const char* bytes;
    } keys[] = {
        {"letter", "x"},    {"Enter", "\r"},    {"Ctrl-C", "\x03"},
        {"Esc", "\x1b"},    {"Left", "\x1b[D"}, {"F1", "\x1bOP"},
        {"F5", "\x1b[15~"}, {"Alt-X", "\x1bx"}, {"Ctrl-Right", "\x1b[1;5C"},
        {"Del", "\x1b[3~"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        PtySession s;
        spawn_corv00(s);
        expect_screen(s, notice_screen());
        s.send(k.bytes);
        expect_screen(s, title_screen());
        EXPECT_TRUE(holds_for(
            s, [](const PtySession& p) { return screen_mismatches(p, title_screen()).empty(); }, 300ms))
            << "the title screen went away without a key\n"
            << s.dump();
        s.send(k.bytes);
        expect_dimension_entry(s);
    }
}

// Keys that read_key drops (keypad 5, Ctrl-Up, a paste bracket) do not end
// the wait.
TEST(StartupScreens, DroppedKeysDoNotEndTheWait) {
    PtySession s;
    spawn_corv00(s);
    expect_screen(s, notice_screen());
    s.send("\x1b[E");
    s.send("\x1b[1;5A");
    s.send("\x1b[200~");
    EXPECT_TRUE(holds_for(
        s, [](const PtySession& p) { return screen_mismatches(p, notice_screen()).empty(); }, 300ms))
        << s.dump();
    s.send("x");
    expect_screen(s, title_screen());
}

// A key already waiting ends the next wait at once: two keys typed on the
// notice screen end both screens.
TEST(StartupScreens, TypeAheadEndsBothScreens) {
    PtySession s;
    spawn_corv00(s);
    expect_screen(s, notice_screen());
    s.send("ab");
    expect_dimension_entry(s);
}

// A terminal made too small and then whole again: the wait goes on (a
// resize is no key and no end of input) and the screen comes back whole.
TEST(StartupScreens, ResizeDuringTheWaitIsNoKey) {
    PtySession s;
    spawn_corv00(s);
    expect_screen(s, notice_screen());
    s.resize(20, 60);
    ASSERT_TRUE(s.wait_for([](const PtySession& p) {
        for (int r = 1; r <= p.rows(); ++r)
            if (p.text(r).find("enlarge") != std::string::npos) return true;
        return false;
    })) << s.dump();
    s.resize(25, 80);
    expect_screen(s, notice_screen());
    s.send("x");
    expect_screen(s, title_screen());
}

}  // namespace
}  // namespace e2e
