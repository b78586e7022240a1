/*
 * Draws a list of cell screens through ncurses and counts the bytes written for each. For every
 * screen ncurses_bytes fills stdscr, refreshes, flushes the stream and drains the pipe behind it;
 * without the flush, bytes still buffered would be counted with a later screen. The table of
 * colour pairs lives for the whole call, so a pair made for one screen serves the later ones.
 */
#include "ncurses_peer.hpp"

#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace bench {
namespace {

// curses colour numbers for the PC palette: PC 1 is blue, curses 4 is blue;
// PC 8..15 are the bright colours 8..15.
constexpr std::array<short, 8> curses_of_pc = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "ncurses peer: %s\n", what);
    std::exit(2);
}

// One thread both writes and reads, so what is written between two drains has to fit in the pipe's
// buffer: a full pipe would block the writer with nobody left to read.
class Pipe {
public:
    Pipe() {
        int fds[2];
        if (::pipe(fds) != 0) fail("no pipe");
        read_ = fds[0];
        write_ = fds[1];
        ::fcntl(write_, F_SETPIPE_SZ, 1 << 20);
        ::fcntl(read_, F_SETFL, O_NONBLOCK);
    }
    int write_fd() const { return write_; }
    std::size_t drain() {
        std::size_t n = 0;
        char buf[65536];
        for (;;) {
            ssize_t r = ::read(read_, buf, sizeof buf);
            // The read end does not block, so an empty pipe gives -1 and ends the count.
            if (r <= 0) return n;
            n += static_cast<std::size_t>(r);
        }
    }

private:
    int read_ = -1;
    int write_ = -1;
};

// Makes a pair when its attribute is first met; 0 in the table means not made yet, so numbering
// starts at 1. For 0x1E, foreground 14 becomes 3 + 8 = 11 and background 1 becomes 4.
short pair_of(std::uint8_t attr, std::array<short, 128>& pairs, short& next) {
    int key = attr & 0x7F;
    if (pairs[static_cast<std::size_t>(key)] == 0) {
        int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
        init_pair(next, static_cast<short>(curses_of_pc[fg & 7] + (fg & 8)), curses_of_pc[bg]);
        pairs[static_cast<std::size_t>(key)] = next++;
    }
    return pairs[static_cast<std::size_t>(key)];
}

}  // namespace

PeerBytes ncurses_bytes(const std::vector<PeerScreen>& screens) {
    // ncurses takes its character encoding from the locale, so this comes before newterm.
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    Pipe pipe;
    FILE* out = ::fdopen(pipe.write_fd(), "w");
    FILE* in = std::fopen("/dev/null", "r");
    if (!out || !in) fail("no output stream");
    SCREEN* scr = newterm("xterm-256color", out, in);
    if (!scr) fail("newterm(\"xterm-256color\") failed: is the terminfo entry installed?");
    set_term(scr);
    start_color();
    // The 128 attributes without the blink bit can use pairs 1 to 128, and curses keeps pair 0 for
    // itself.
    if (COLORS < 16 || COLOR_PAIRS < 129) fail("xterm-256color without 16 colours");
    noecho();
    PeerBytes bytes;
    refresh();
    std::fflush(out);
    bytes.setup = pipe.drain();

    std::array<short, 128> pairs{};
    short next = 1;
    for (const PeerScreen& ps : screens) {
        if (ps.cleared) clear();
        for (int row = 1; row <= PeerScreen::rows; ++row) {
            for (int col = 1; col <= PeerScreen::cols; ++col) {
                const PeerScreen::Cell c = ps.cells[static_cast<std::size_t>((row - 1) * PeerScreen::cols + col - 1)];
                wchar_t wch[2] = {c.glyph, L'\0'};
                if (wch[0] == 0) wch[0] = L' ';
                cchar_t cc;
                attr_t attrs = (c.attr & 0x80) ? A_BLINK : A_NORMAL;
                setcchar(&cc, wch, attrs, pair_of(c.attr, pairs, next), nullptr);
                // In the bottom right corner this reports the cursor that cannot
                // move on; the cell is set all the same.
                mvadd_wch(row - 1, col - 1, &cc);
            }
        }
        const bool hidden = ps.cursor_hidden;
        curs_set(hidden ? 0 : 1);
        leaveok(stdscr, hidden ? TRUE : FALSE);
        // Curses counts from 0, and a column past the last is held there: 81 becomes 79.
        if (!hidden) move(ps.cursor_row - 1, std::min(ps.cursor_col, PeerScreen::cols) - 1);
        refresh();
        std::fflush(out);
        bytes.per_screen.push_back(pipe.drain());
    }
    endwin();
    std::fflush(out);
    bytes.teardown = pipe.drain();
    delscreen(scr);
    // fdopen took over the descriptor, so this closes the pipe's write end too.
    std::fclose(out);
    std::fclose(in);
    return bytes;
}

}  // namespace bench
