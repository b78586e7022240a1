// Every way a run can end, tried from outside the program: the quit choice,
// a run-time stop, a break, signals from another process, the end of piped
// input, a closed keyboard, an end while the terminal is too small; and what
// must not end it: a resize, a stop and resume. After each
// end: the terminal settings as found, the cursor shown in the terminal's
// own shape, nothing written but what the end itself shows, and the exit
// status the run gives (0) or, for a signal, death by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

using Rows = std::vector<std::string>;

std::string job_shell_binary() { return JOB_SHELL_BINARY; }

// The whole screen of the height entry with "12" typed.
const ExpectedScreen& height_entry_with_12() {
    static const ExpectedScreen e{
        {
            {2, 10, 12, 0, "CORVANE ENGINEERING -"},
            {2, 32, 9, 0, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"},
            {13, 1, 15, 0, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES."},
            {13, 51, 15, 0, "HEIGHT = 12"},
        },
        {},
    };
    return e;
}

// The end-of-run wait after the break at the height entry. The plain
// output keeps the colours of the cells it writes on.
const ExpectedScreen& break_report_after_12() {
    static const ExpectedScreen e{
        {
            {2, 10, 12, 0, "CORVANE ENGINEERING -"},
            {2, 32, 9, 0, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"},
            {13, 1, 15, 0, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES."},
            {13, 51, 15, 0, "HEIGHT = 12*Break*"},
            {14, 1, 15, 0, "Hit any key to return to system"},
        },
        {},
    };
    return e;
}

Rows rows_of(const PtySession& s) {
    Rows r;
    for (int row = 1; row <= s.rows(); ++row) r.push_back(s.text(row));
    return r;
}

// The screen now is `before` with only the rows in `changed` replaced (a
// changed row's text is padded with blanks to the width).
void expect_only_changes(const PtySession& s, const Rows& before, const std::map<int, std::string>& changed,
                         Loc loc = Loc::current()) {
    for (int row = 1; row <= s.rows(); ++row) {
        std::string want = before[static_cast<std::size_t>(row - 1)];
        if (auto it = changed.find(row); it != changed.end())
            want = it->second + std::string(static_cast<std::size_t>(s.cols()) - it->second.size(), ' ');
        if (s.text(row) != want)
            ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line()))
                << "row " << row << " is \"" << s.text(row) << "\", expected \"" << want << "\"\n"
                << s.dump();
    }
}

void expect_terminal_given_back(PtySession& s, Loc loc = Loc::current()) {
    expect_termios_restored(s, loc);
    const CursorInfo c = s.cursor();
    if (!c.visible || c.shape != CursorShape::block)
        ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line()))
            << "the cursor is not shown in the terminal's own shape\n"
            << s.dump();
}

void wait_cursor_shape(PtySession& s, CursorShape shape, Loc loc = Loc::current()) {
    if (!s.wait_for([shape](const PtySession& p) { return p.cursor().visible && p.cursor().shape == shape; }))
        ADD_FAILURE_AT(loc.file_name(), static_cast<int>(loc.line())) << "the entry cursor is not up\n" << s.dump();
}

// The height entry open with "12" typed, the underline cursor behind it.
void to_height_entry_with_12(PtySession& s) {
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("12");
    expect_row_text(s, 13, 51, "HEIGHT = 12");
    expect_cursor(s, 13, 62, true);
    wait_cursor_shape(s, CursorShape::underline);
}

// A free enclosure that needs no cooling: the menu's entry on row 23.
void to_menu(PtySession& s) {
    walk_startup(s);
    expect_dimension_entry(s);
    s.send("36\r24\r12\ry\r95\r200\r\r100\r");
    expect_row_text(s, 22, 20, "PRESS PRINT SCREEN FOR HARD COPY");
    expect_cursor(s, 23, 3, true);
}

// The break at the height entry, then the end-of-run wait.
void to_end_of_run_wait(PtySession& s) {
    to_height_entry_with_12(s);
    s.send("\x03");
    expect_row_text(s, 14, 1, "Hit any key to return to system");
    expect_row_text(s, 13, 51, "HEIGHT = 12*Break*");
}

// The three ends the run gives itself, each through the user's keys.
TEST(WaysOut, EndsOfTheRunGiveStatusZeroAndTheTerminalBack) {
    PtySession q;
    spawn_corv00(q);
    to_menu(q);
    q.send("q\r");
    expect_exit_zero(q);
    expect_only_changes(q, Rows(25, std::string(80, ' ')), {});
    expect_cursor(q, 1, 1, true);
    expect_terminal_given_back(q);

    PtySession brk;
    spawn_corv00(brk);
    to_height_entry_with_12(brk);
    Rows before = rows_of(brk);
    brk.send("\x03");
    expect_row_text(brk, 14, 1, "Hit any key to return to system");
    answer_hit_any_key(brk);
    expect_exit_zero(brk);
    expect_only_changes(brk, before,
                        {{13, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES. HEIGHT = 12*Break*"},
                         {14, "Hit any key to return to system"}});
    expect_cursor(brk, 15, 1, true);
    expect_terminal_given_back(brk);

    // 1000 x 1000 x 1000: a total area beyond 32767 square feet.
    PtySession stop;
    spawn_corv00(stop);
    walk_startup(stop);
    expect_dimension_entry(stop);
    stop.send("1000\r1000\r");
    expect_cursor(stop, 17, 59, true);
    before = rows_of(stop);
    stop.send("1000\r");
    expect_row_text(stop, 21, 1, "Hit any key to return to system");
    answer_hit_any_key(stop);
    expect_exit_zero(stop);
    const std::string report = stop.text(19);
    EXPECT_EQ(report.substr(0, 39), "Overflow in module CORV00   at address ") << stop.dump();
    expect_only_changes(stop, before,
                        {{17, "ENTER ENCLOSURE DEPTH ('C' DIMENSION) IN INCHES.  DEPTH = 1000"},
                         {19, report.substr(0, 48)},
                         {21, "Hit any key to return to system"}});
    expect_cursor(stop, 22, 1, true);
    expect_terminal_given_back(stop);
}

// Another process ends the run with a signal: the terminal is given back
// and the signal then has its way, so the parent sees death by it. Nothing
// is written on the screen.
TEST(WaysOut, SignalFromAnotherProcessGivesTheTerminalBackAndKills) {
    const struct {
        const char* where;
        std::function<void(PtySession&)> go_there;
    } waits[] = {
        {"height entry", to_height_entry_with_12},
        {"notice screen key wait", [](PtySession& s) { expect_screen(s, notice_screen()); }},
        {"end-of-run key wait", to_end_of_run_wait},
    };
    // Every signal whose default ends the process; the common ones at each
    // wait, the rarer ones at an entry.
    std::vector<std::pair<int, std::size_t>> runs;  // signal, how many of the waits
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) runs.emplace_back(sig, std::size(waits));
    for (int sig : {SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) runs.emplace_back(sig, 1);
    for (auto [sig, n_waits] : runs) {
        for (std::size_t i = 0; i < n_waits; ++i) {
            const auto& w = waits[i];
            SCOPED_TRACE(std::string(strsignal(sig)) + " at the " + w.where);
            PtySession s;
            spawn_corv00(s);
            w.go_there(s);
            const Rows before = rows_of(s);
            s.kill(sig);
            const auto e = s.wait_exit();
            ASSERT_TRUE(e) << "the signal did not end the run\n" << s.dump();
            EXPECT_TRUE(e->signaled && e->sig == sig) << e->describe();
            expect_terminal_given_back(s);
            expect_only_changes(s, before, {});
        }
    }
}

// Keys from a pipe that ends in the middle of an entry: the run ends at
// once with status 0 and leaves the terminal's settings alone.
TEST(WaysOut, EndOfPipedInputInAnEntry) {
    SpawnOptions o;
    o.stdin_mode = StdinMode::pipe;
    PtySession s;
    spawn_corv00(s, o);
    s.send_stdin("xx36\n24\n1");
    expect_row_text(s, 17, 51, "DEPTH = 1");
    const Rows before = rows_of(s);
    s.close_stdin();
    expect_exit_zero(s);
    expect_only_changes(s, before, {});
    expect_terminal_given_back(s);
}

// A closed keyboard is an input that has ended: the run ends at once with
// status 0, as with /dev/null. With the screen closed too, nothing can be
// shown: the run ends with status 1 and says why on standard error (here the
// terminal).
TEST(WaysOut, ClosedKeyboard) {
    {
        SCOPED_TRACE("<&-");
        SpawnOptions o;
        o.stdin_mode = StdinMode::closed;
        PtySession s;
        spawn_corv00(s, o);
        expect_exit_zero(s);
        expect_termios_restored(s);
    }
    {
        SCOPED_TRACE("<&- >&-");
        SpawnOptions o;
        o.stdin_mode = StdinMode::closed;
        o.stdout_mode = StdoutMode::closed;
        PtySession s;
        spawn_corv00(s, o);
        const auto e = s.wait_exit();
        ASSERT_TRUE(e) << "the run did not end\n" << s.dump();
        EXPECT_TRUE(e->exited && e->code == 1) << e->describe();
        expect_row_text(s, 1, 1, "corv00: cannot write the screen: Bad file descriptor");
        expect_blank(s, 2, 1, 80);
        expect_termios_restored(s);
    }
}

// Output to a pipe, keys from the terminal: the terminal's own break handling
// is off all the same. Ctrl-C ends a key wait like any other key, and in an
// entry it is the break, with status 0 and no end-of-run wait.
TEST(WaysOut, CtrlCWithOutputRedirectedIsAKeyNotASignal) {
    SpawnOptions o;
    o.stdout_mode = StdoutMode::pipe;
    PtySession s;
    spawn_corv00(s, o);
    auto output_has = [&s](const std::string& text) {
        return s.wait_for([&text](const PtySession& p) { return p.piped_output().find(text) != std::string::npos; });
    };
    // Single words: the frames may skip the blanks between them.
    ASSERT_TRUE(output_has("CONTINUE")) << s.piped_output();  // the notice
    s.send("\x03");
    ASSERT_TRUE(output_has("continue")) << s.piped_output();  // the title
    s.send("x");
    ASSERT_TRUE(output_has("HEIGHT")) << s.piped_output();
    s.send("12\x03");
    expect_exit_zero(s);
    EXPECT_NE(s.piped_output().find("*Break*"), std::string::npos) << s.piped_output();
    EXPECT_EQ(s.piped_output().find("Hit any key"), std::string::npos);
    expect_termios_restored(s);
}

bool shows_notice(const PtySession& p) {
    for (int r = 1; r <= p.rows(); ++r)
        if (p.text(r).find("nlarge") != std::string::npos) return true;
    return false;
}

// Resizes during an entry: 80x24 still shows the view (rows 1 to 24 here,
// the cursor's row among them), anything smaller shows the notice, and 80x25
// brings the whole screen back. The entry keeps its text throughout, takes
// keys while the notice stands, and goes on.
TEST(WaysOut, ResizeDuringAnEntryKeepsItGoing) {
    PtySession s;
    spawn_corv00(s);
    to_height_entry_with_12(s);

    s.resize(24, 80);
    expect_row_text(s, 2, 10, "CORVANE ENGINEERING -");
    expect_row_text(s, 13, 1, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES. HEIGHT = 12");
    expect_cursor(s, 13, 62, true);

    for (auto [rows, cols] : {std::pair{24, 79}, std::pair{23, 80}, std::pair{10, 30}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        s.resize(rows, cols);
        ASSERT_TRUE(s.wait_for(shows_notice)) << s.dump();
        for (int r = 1; r <= rows; ++r) EXPECT_EQ(s.text(r).find("HEIGHT"), std::string::npos) << s.dump();
    }
    s.send("3");

    s.resize(25, 80);
    expect_row_text(s, 13, 1, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES. HEIGHT = 123");
    expect_row_text(s, 2, 10, "CORVANE ENGINEERING -");
    expect_row_text(s, 2, 32, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE");
    expect_cursor(s, 13, 63, true);
    wait_cursor_shape(s, CursorShape::underline);
    EXPECT_FALSE(shows_notice(s)) << s.dump();

    s.send("\r");
    expect_row_text(s, 15, 51, "WIDTH = ");
    expect_cursor(s, 15, 59, true);
    break_run_at_entry(s, 15, 59);
    expect_exit_zero(s);
    expect_terminal_given_back(s);
}

// The run ends while the size notice stands in for the screen: the notice
// goes, what fits of the last screen is drawn (its top rows down to the end
// of the run, cut at the terminal's width) and the cursor waits on a fresh
// line below it, shown in the terminal's own shape.
TEST(WaysOut, EndUnderTheSizeNotice) {
    PtySession s;
    spawn_corv00(s);
    to_end_of_run_wait(s);
    s.resize(20, 60);
    ASSERT_TRUE(s.wait_for(shows_notice)) << s.dump();
    answer_hit_any_key(s);
    expect_exit_zero(s);
    EXPECT_FALSE(shows_notice(s)) << s.dump();
    expect_row_text(s, 2, 10, "CORVANE ENGINEERING - ENCLOSURE CLIMATE EQUIPMENT");
    expect_row_text(s, 13, 1,
                    std::string("ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES. HEIGHT = 12*Break*").substr(0, 60));
    expect_row_text(s, 14, 1, "Hit any key to return to system");
    for (int row : {1, 3, 12, 15, 20}) expect_blank(s, row, 1, 60);
    expect_cursor(s, 15, 1, true);
    expect_terminal_given_back(s);
}

// Events from the job shell (job_shell.cpp), read line by line.
class JobReport {
public:
    JobReport() {
        if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
        ::fcntl(fds_[0], F_SETFD, FD_CLOEXEC);
    }
    ~JobReport() {
        close_write();
        ::close(fds_[0]);
    }
    std::string write_fd() const { return std::to_string(fds_[1]); }
    void close_write() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    // The next line, pumping the session meanwhile; empty on timeout or EOF.
    std::string next(PtySession& s, std::chrono::milliseconds timeout = default_timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = buf_.find('\n'); nl != std::string::npos) {
                std::string line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return line;
            }
            if (std::chrono::steady_clock::now() >= end) return {};
            s.pump(10ms);
            pollfd p{fds_[0], POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char b[256];
                ssize_t n = ::read(fds_[0], b, sizeof b);
                if (n <= 0) return {};
                buf_.append(b, static_cast<std::size_t>(n));
            }
        }
    }

private:
    int fds_[2] = {-1, -1};
    std::string buf_;
};

// SIGTSTP (or SIGTTIN, SIGTTOU) from another process: the terminal is given
// back as found and the program stops; the shell then uses the terminal.
// When the shell continues it, the program takes the terminal again and
// draws its whole screen anew, and the wait it was in goes on; at the end-of-run wait the break report
// stands again and a key still ends the run. The program runs under
// job_shell, so its process group is not orphaned and the stop is real.
TEST(WaysOut, StopAndContinueRedrawsTheWholeScreen) {
    const struct {
        const char* where;
        std::function<void(PtySession&)> go_there;
        std::function<void(PtySession&)> expect_back;
        std::function<void(PtySession&)> go_on;
    } waits[] = {
        {"height entry", to_height_entry_with_12,
         [](PtySession& s) {
             expect_screen(s, height_entry_with_12());
             expect_cursor(s, 13, 62, true);
             wait_cursor_shape(s, CursorShape::underline);
         },
         [](PtySession& s) {
             s.send("3\r");
             expect_row_text(s, 13, 51, "HEIGHT = 123");
             expect_row_text(s, 15, 51, "WIDTH = ");
             break_run_at_entry(s, 15, 59);
         }},
        {"notice screen key wait", [](PtySession& s) { expect_screen(s, notice_screen()); },
         [](PtySession& s) {
             expect_screen(s, notice_screen());
             expect_cursor_hidden(s);
         },
         [](PtySession& s) {
             s.send("x");
             expect_screen(s, title_screen());
             s.send("x");
             expect_dimension_entry(s);
             break_run_at_entry(s, 13, 60);
         }},
        {"end-of-run wait", to_end_of_run_wait,
         [](PtySession& s) {
             expect_screen(s, break_report_after_12());
             expect_cursor_hidden(s);
         },
         [](PtySession& s) {
             answer_hit_any_key(s);
             expect_cursor(s, 15, 1, true);
         }},
    };
    // SIGTSTP at each wait; SIGTTIN and SIGTTOU, sent by kill, stop the
    // program just the same, tried at the entry.
    std::vector<std::pair<int, std::size_t>> runs;  // signal, how many of the waits
    runs.emplace_back(SIGTSTP, std::size(waits));
    for (int sig : {SIGTTIN, SIGTTOU}) runs.emplace_back(sig, 1);
    for (auto [sig, n_waits] : runs) {
        for (std::size_t i = 0; i < n_waits; ++i) {
            const auto& w = waits[i];
            SCOPED_TRACE(std::string(strsignal(sig)) + " at the " + w.where);
            JobReport report;
            PtySession s;
            s.spawn({job_shell_binary(), report.write_fd(), corv00_binary()});
            report.close_write();
            const std::string job_line = report.next(s);
            ASSERT_EQ(job_line.rfind("job ", 0), 0u) << job_line;
            const pid_t job = static_cast<pid_t>(std::stol(job_line.substr(4)));
            w.go_there(s);

            ASSERT_EQ(::kill(job, sig), 0);
            EXPECT_EQ(report.next(s), "stopped " + std::to_string(sig)) << s.dump();
            ASSERT_TRUE(s.wait_for_text(2, 1, "[1]+  Stopped")) << s.dump();
            EXPECT_EQ(termios_diff(s.termios_at_spawn(), s.termios_now()), "");
            EXPECT_TRUE(s.cursor().visible) << s.dump();
            EXPECT_EQ(s.cursor().shape, CursorShape::block);

            ASSERT_EQ(::kill(s.pid(), SIGUSR1), 0);  // the shell's "fg"
            EXPECT_EQ(report.next(s), "continued");
            w.expect_back(s);
            EXPECT_EQ(s.text(2).find("Stopped"), std::string::npos) << s.dump();
            const termios now = s.termios_now();
            EXPECT_FALSE(now.c_lflag & (ICANON | ECHO | ISIG)) << "raw mode not taken again";

            w.go_on(s);
            expect_exit_zero(s);
            expect_terminal_given_back(s);
        }
    }
}

}  // namespace
}  // namespace e2e
