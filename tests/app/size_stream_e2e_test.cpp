// corv00-size with a slow writer in front: each row shows as soon as its
// case is sized, on a terminal and through a pipe alike, not when the
// input ends; and a long run's progress line on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "pty_session.hpp"

namespace {

using namespace std::chrono_literals;

const std::string fixture = CORV00_SIZE_FIXTURES "/extra_columns.csv";

// The producer stops for 3 s after the header and the first case.
TEST(SizeStream, ATerminalSeesTheFirstRowsBeforeTheInputEnds) {
    e2e::PtySession s;
    e2e::SpawnOptions wide;
    wide.cols = 200;
    s.spawn({"/bin/sh", "-c",
             "(head -2 '" + fixture + "'; sleep 3; tail -n +3 '" + fixture + "') | '" CORV00_SIZE_BINARY "' -"},
            wide);
    const auto row_shown = [](std::string_view start) {
        return [start](const e2e::PtySession& p) {
            for (int r = 1; r <= p.rows(); ++r)
                if (p.text(r).rfind(start, 0) == 0) return true;
            return false;
        };
    };
    EXPECT_TRUE(s.wait_for(row_shown("2,MCC-1,A7,"), 2500ms)) << s.dump();
    EXPECT_FALSE(row_shown("3,PLC-2,")(s));
    const auto end = s.wait_exit(10s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 0);
    EXPECT_TRUE(row_shown("3,PLC-2,A8,")(s)) << s.dump();
}

// A run of over a second with standard error on a terminal: a line of
// cases and cases per second there while it runs (one redraw, at 8192
// cases, shown while the input pauses), kept on one line however narrow the terminal, gone at the end.
// With the rows on that terminal too there is none: it would break into them.
TEST(SizeStream, ALongRunShowsItsProgressOnTheTerminal) {
    char name[] = "/tmp/corv00-size-progress-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::string rows = "height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";
    for (int i = 0; i < 8200; ++i) rows += "36,24,12,,95,80,,500,N,\n";
    ASSERT_EQ(write(fd, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
    close(fd);
    const std::string file = name;
    struct Case {
        const char* name;
        int cols;
        const char* redirect;
        std::string_view shown;  // how the line begins; empty for none
    } const cases[] = {
        {"wide", 80, " > /dev/null", "corv00-size: 8192 cases, "},
        {"narrow", 20, " > /dev/null", "8192 cases"},
        {"the rows on the same terminal", 200, "", ""},
    };
    for (const Case& k : cases) {
        e2e::PtySession s;
        e2e::SpawnOptions size;
        size.cols = k.cols;
        s.spawn({"/bin/sh", "-c",
                 "(head -5000 '" + file + "'; sleep 1.5; tail -n +5001 '" + file +
                     "'; sleep 0.5) | '" CORV00_SIZE_BINARY "' -" + k.redirect},
                size);
        const auto shown = [](const e2e::PtySession& p) {
            for (int r = 1; r <= p.rows(); ++r)
                if (p.text(r).find(" cases") != std::string::npos) return true;
            return false;
        };
        if (!k.shown.empty()) {
            EXPECT_TRUE(s.wait_for(shown, 10s)) << k.name << s.dump();
            EXPECT_EQ(s.text(1).rfind(k.shown, 0), 0u) << k.name << s.dump();
            EXPECT_EQ(s.text(2).find_first_not_of(' '), std::string::npos) << k.name << ": wrapped\n" << s.dump();
        }
        const auto end = s.wait_exit(10s);
        ASSERT_TRUE(end) << k.name;
        EXPECT_EQ(end->code, 0) << k.name;
        if (!k.shown.empty()) {
            for (int r = 1; r <= s.rows(); ++r)
                EXPECT_EQ(s.text(r).find_first_not_of(' '), std::string::npos) << k.name << s.dump();
        } else {
            EXPECT_FALSE(shown(s)) << k.name << s.dump();
            // The last rows, each on a line of its own from the first column.
            EXPECT_EQ(s.text(s.rows() - 1).rfind("8201,,36,24,12,", 0), 0u) << k.name << s.dump();
        }
    }
    unlink(name);
}

TEST(SizeStream, APipeThatWouldWaitGetsTheRowsSoFar) {
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC) | pipe2(out, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        execl(CORV00_SIZE_BINARY, CORV00_SIZE_BINARY, "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const std::string head =
        "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
        "MCC-1,36,24,12,,95,80,,500,N,U\n";
    ASSERT_EQ(write(in[1], head.data(), head.size()), static_cast<ssize_t>(head.size()));
    std::string got;
    char buf[4096];
    while (got.find("\n2,MCC-1,") == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10'000), 1) << "no row while the input stays open: " << got;
        const ssize_t n = read(out[0], buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(in[1]);
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    EXPECT_EQ(WIFEXITED(ws) ? WEXITSTATUS(ws) : -1, 0);
}

}  // namespace
