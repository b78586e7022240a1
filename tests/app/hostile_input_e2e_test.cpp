// Input no user means to type: a huge paste, NUL, bytes 128 to 255 under a
// UTF-8 and a single-byte locale, terminal replies and mouse reports, and
// garbage with broken escape sequences before every answer of a whole
// session. The program neither crashes nor
// hangs nor spins, and the case comes out as if the garbage had not been
// typed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// Paste and garbage go through the sanitizer build too: give it time.
constexpr auto slow_timeout = 60s;

const std::string labels_row = [] {
    std::string r;
    for (int k = 1; k <= 10; ++k) r += std::to_string(k) + std::string(k < 10 ? 7 : 6, ' ');
    return r;
}();

bool labels_shown(const PtySession& p) { return p.text(25) == labels_row; }
bool labels_gone(const PtySession& p) { return p.text(25) == std::string(80, ' '); }

// Ctrl-T is a key that shows on row 25 without touching the line: once its
// line is up, every byte sent before it has been taken.
void sync_by_labels(PtySession& s, Loc loc = Loc::current()) {
    s.send("\x14");
    if (!s.wait_for(labels_shown, slow_timeout))
        ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << "the key-label line is not up\n" << s.dump();
    s.send("\x14");
    if (!s.wait_for(labels_gone))
        ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << "the key-label line is still up\n" << s.dump();
}

// Characters of the entry line as the screen shows it, from (row, col) on.
std::string shown_line(const PtySession& s, int row, int col, std::size_t len) {
    std::string out;
    for (int r = row, c = col; out.size() < len && r <= s.rows(); ++c) {
        if (c > s.cols()) {
            c = 1;
            ++r;
            if (r > s.rows()) break;
        }
        out += s.cell(r, c).chars;
    }
    return out;
}

// A paste far past the line's 255 bytes: what fits goes in, the rest is
// refused with the bell, and the entry still takes keys afterwards.
TEST(HostileInput, HugePasteIsCutAtTheLineLimit) {
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    s.send(std::string(100000, '7'));
    sync_by_labels(s);

    // The line from row 13, column 60: sevens, then blanks only.
    const std::string line = shown_line(s, 13, 60, 80 * 5);
    const std::size_t sevens = line.find_first_not_of('7');
    ASSERT_NE(sevens, std::string::npos);
    EXPECT_LE(sevens, 255u) << s.dump();
    EXPECT_GT(sevens, 200u) << s.dump();
    EXPECT_EQ(line.find_first_not_of(' ', sevens), std::string::npos) << s.dump();
    EXPECT_GT(s.bell_count(), 0);
    // The cursor behind the last seven: column 60 + n, wrapped.
    const int end = 59 + static_cast<int>(sevens);
    expect_cursor(s, 13 + end / 80, end % 80 + 1, true);

    // Ctrl-U empties the line; the next answer is taken as usual.
    s.send(
        "\x15"
        "36\r");
    expect_row_text(s, 13, 51, "HEIGHT = 36 ");
    expect_blank(s, 14, 1, 80);
    expect_row_text(s, 15, 51, "WIDTH = ");
    expect_cursor(s, 15, 59, true);
    break_run_at_entry(s, 15, 59);
    expect_exit_zero(s);
    expect_termios_restored(s);
}

std::string high_bytes() {
    std::string b;
    for (int c = 128; c <= 255; ++c) b += static_cast<char>(c);
    return b;
}

// NUL is Ctrl-2 (the bell, nothing typed). Bytes 128 to 255 that are not
// UTF-8 are dropped under a UTF-8 locale, and are characters under a
// single-byte one, shown with ASCII look-alikes: the terminal gets no byte
// its character set may not hold.
TEST(HostileInput, NulAndHighBytesInANumberEntry) {
    {
        SCOPED_TRACE("LANG=C.UTF-8");
        PtySession s;
        spawn_corv00(s);
        walk_startup(s);
        expect_dimension_entry(s);
        s.send(std::string("1\0", 2) + high_bytes() + "2");
        sync_by_labels(s);
        expect_row_text(s, 13, 51, "HEIGHT = 12 ");
        expect_cursor(s, 13, 62, true);
        EXPECT_GT(s.bell_count(), 0);
        // UTF-8 that has a place in the character set is typed as that
        // character: "12é" is no number.
        s.send("\xc3\xa9\r");
        EXPECT_TRUE(s.wait_for([](const PtySession& p) { return p.text(13, 51, 12) == "HEIGHT = 12\xc3\xa9"; }))
            << s.dump();
        expect_row_text(s, 15, 1, "Redo from start");
        s.send("12\r3\r4\r");
        expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 12 x 3 x 4");
        break_run_at_entry(s, 16, 3);
        expect_exit_zero(s);
        expect_termios_restored(s);
    }
    {
        SCOPED_TRACE("LANG=C");
        SpawnOptions o;
        o.env = {{"LANG", "C"}};
        PtySession s;
        spawn_corv00(s, o);
        walk_startup(s);
        expect_dimension_entry(s);
        s.send(std::string("1\0", 2) + high_bytes() + "2");
        sync_by_labels(s);
        EXPECT_GT(s.bell_count(), 0);
        // "1", the 128 characters and "2": 130 cells from row 13, column 60.
        expect_cursor(s, 15, 30, true);
        const std::string line = shown_line(s, 13, 60, 130);
        ASSERT_EQ(line.size(), 130u) << s.dump();
        EXPECT_EQ(line.front(), '1');
        EXPECT_EQ(line.back(), '2');
        for (char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << "not ASCII on the screen\n" << s.dump();
        s.send("\r");
        expect_row_text(s, 17, 1, "Redo from start");
        expect_row_text(s, 18, 1, "HEIGHT = ");
        s.send("12\r");
        expect_row_text(s, 15, 51, "WIDTH = ");
        break_run_at_entry(s, 15, 59);
        expect_exit_zero(s);
        expect_termios_restored(s);
    }
}

// What a terminal sends that nobody typed: replies to queries (OSC, DCS,
// APC, a mode report with its intermediate byte) and mouse reports (X10,
// its UTF-8 form, SGR), each in a write of its own.
const char* const replies_and_reports[] = {
    "\x1b[M *%",
    "\x1b[M \xc2\x80\xc3\xbf",
    "\x1b[<0;10;5M",
    "\x1b]11;rgb:0000/0000/0000\x07",
    "\x1b]10;rgb:ffff/ffff/ffff\x1b\\",
    "\x1bP1$r0m\x1b\\",
    "\x1b_kitty\x1b\\",
    "\x1b[?2004;2$y",
    "\x1b[1$p",
};

void send_replies(PtySession& s) {
    for (const char* r : replies_and_reports) s.send(r);
}

// None of them is a key: neither start-up screen passes, the entry gets no
// character and no bell, and the keys typed after them go in as usual.
TEST(HostileInput, RepliesAndReportsAreNoKeys) {
    PtySession s;
    spawn_corv00(s);
    expect_screen(s, notice_screen());
    send_replies(s);
    EXPECT_TRUE(holds_for(
        s, [](const PtySession& p) { return screen_mismatches(p, notice_screen()).empty(); }, 500ms))
        << s.dump();
    s.send("x");
    expect_screen(s, title_screen());
    send_replies(s);
    EXPECT_TRUE(holds_for(
        s, [](const PtySession& p) { return screen_mismatches(p, title_screen()).empty(); }, 500ms))
        << s.dump();
    s.send("x");
    expect_dimension_entry(s);
    send_replies(s);
    s.send("36");
    send_replies(s);
    sync_by_labels(s);
    expect_row_text(s, 13, 51, "HEIGHT = 36 ");
    expect_cursor(s, 13, 62, true);
    EXPECT_EQ(s.bell_count(), 0);
    break_run_at_entry(s, 13, 62);
    expect_exit_zero(s);
}

// Broken and unknown escape sequences and random bytes, none of which is
// Enter, Ctrl-C or Ctrl-T (so the run neither answers nor ends by them).
std::string garbage(std::mt19937& rng) {
    static const char* const fragments[] = {
        "\x1b[",      "\x1b[1;",        "\x1b[99999999999~", "\x1bO",          "\x1b[[",
        "\x1b\x1b[",  "\x1b[1;5",       "\x1b]0;title\x07",  "\x1b[?25l",      "\x1b[200~",
        "\x1b[1;99A", "\x1b[;;;;;;;;~", "\x1b[<0;1;1m",      "\x1bP1$r\x1b\\", "\x1b\x1b\x1b",
        "\xc3",       "\xe2\x82",       "\xf0\x9f\x98",      "\xed\xa0\x80",   "\xc0\xaf",
    };
    std::uniform_int_distribution<int> byte(0, 255), count(0, 40), pick(0, std::size(fragments) - 1);
    std::string g;
    for (int n = count(rng); n > 0; --n) {
        if (byte(rng) < 64) {
            g += fragments[pick(rng)];
            continue;
        }
        const char b = static_cast<char>(byte(rng));
        if (b == '\r' || b == '\x03' || b == '\x14' || b == 'M') continue;  // M: ESC O M is Enter
        g += b;
    }
    return g;
}

long cpu_ticks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// A whole case with garbage typed before every answer and then taken back
// with Ctrl-U: the case figures are those of the clean answers.
TEST(HostileInput, GarbageBeforeEveryAnswerOfASession) {
    std::mt19937 rng(20240611);
    PtySession s;
    spawn_corv00(s);
    walk_startup(s);
    expect_dimension_entry(s);
    auto answer = [&](const std::string& a) {
        s.send(garbage(rng));
        s.send(garbage(rng));
        s.send("\x15" + a + "\r");
    };

    for (const char* a : {"36", "24", "12", "y", "95", "200", "", "100"}) answer(a);
    expect_row_text(s, 22, 20, "PRESS PRINT SCREEN FOR HARD COPY", Loc::current());
    ASSERT_TRUE(
        s.wait_for([](const PtySession& p) { return p.cursor().row == 23 && p.cursor().col == 3; }, slow_timeout))
        << s.dump();
    expect_row_text(s, 4, 4, "ENCLOSURE SIZE IS 36 x 24 x 12");
    expect_row_text(s, 10, 55, "113 [F]");

    // Waiting in the menu after all that, the program sleeps.
    const long before = cpu_ticks(s.pid());
    EXPECT_TRUE(holds_for(
        s, [](const PtySession& p) { return p.running(); }, 1s));
    EXPECT_LT(cpu_ticks(s.pid()) - before, 30) << "the program spins while it waits for a key";

    answer("h");
    expect_row_text(s, 15, 1, "ENTER 'I' - IF ENCLOSURE IS INSULATED, 'U' - IF UNINSULATED");
    answer("u");
    expect_row_text(s, 20, 1, "CHOOSE ONE:");
    answer("q");
    expect_exit_zero(s, slow_timeout);
    for (int row = 1; row <= 25; ++row) expect_blank(s, row, 1, 80);
    expect_termios_restored(s);
}

}  // namespace
}  // namespace e2e
