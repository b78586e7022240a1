// What the real terminal writes for a frame, read back from a pipe: nothing
// at all when nothing visible changed, and on the way out the cursor where
// the model has it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "terminal/posix_terminal.hpp"

namespace terminal {

using screen::Screen;

namespace {

// Holds both ends for the length of a test. The read end does not block, so a frame that wrote
// nothing can be told apart without waiting.
class Pipe {
public:
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read_ = fds[0];
        write_ = fds[1];
        ::fcntl(read_, F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        ::close(read_);
        ::close(write_);
    }
    int read_fd() const { return read_; }
    int write_fd() const { return write_; }
    // Drains what has been written since the last call. The write end is still open here, so an
    // empty pipe makes read fail with EAGAIN rather than report the end, and that failure ends the
    // loop.
    std::string take() {
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(read_, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
        return s;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

TEST(PosixTerminalFrames, NothingVisibleWritesNothingAndTheWayOutPlacesTheCursor) {
    Pipe keys, screen;
    Screen s;
    {
        PosixTerminal term(keys.read_fd(), screen.write_fd());
        s.place_cursor(5, 10);
        for (char c : std::string_view("SOME TEXT")) s.put_char(static_cast<std::uint8_t>(c));
        term.present(s);
        // Taking the first frame also empties the pipe, so each later take() holds one frame's
        // bytes alone.
        EXPECT_NE(screen.take().find("SOME TEXT"), std::string::npos);

        struct Change {
            const char* what;
            void (*apply)(Screen&);
        };
        // These run in turn on the same model, so the cursor stays at 12,30 after the second one,
        // which is the place checked at the end.
        const Change nothing_visible[] = {
            {"the same model", [](Screen&) {}},
            {"the hidden cursor moved", [](Screen& m) { m.place_cursor(12, 30); }},
            {"blanks in another foreground",
             [](Screen& m) {
                 m.set_colour_pair(14, 0);
                 m.blank_row(20);
             }},
        };
        for (const Change& c : nothing_visible) {
            c.apply(s);
            term.present(s);
            EXPECT_EQ(screen.take(), "") << c.what;
        }
        term.restore();
    }
    // Read after the inner scope, so whatever the destructor writes is included too.
    std::string out = screen.take();
    EXPECT_EQ(out.rfind("\x1b[12;30H", 0), 0u) << "the hidden cursor goes where the model has it first";
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
}

}  // namespace
}  // namespace terminal
