// Sets up the console on the real terminal and runs the dialogue. Every end
// of the run arrives here as RunEnded, and a screen that can no longer be
// written as OutputFailed; the terminal is given back first.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/console.hpp"
#include "numeric/no87.hpp"
#include "selection/dialogue.hpp"
#include "terminal/posix_terminal.hpp"

extern char** environ;

namespace {
// False, with errno set, when the output fails for good.
bool write_all(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The one owner of the terminal's restore. The terminal is given back on
// every way out:
// - every end of the run (quit, run-time stop, break, end of input): it
//   arrives as RunEnded and main returns, so this guard restores;
// - a screen that can no longer be written (EPIPE, EIO, EBADF): it arrives
//   as OutputFailed, the terminal is given back before the message, and
//   main returns 1;
// - a signal that ends the program (hang-up, interrupt, terminate and the
//   rest), and a crash (segmentation fault, bus error, illegal instruction,
//   abort, which is also where an escaping exception ends): the handlers
//   that the terminal installed when it was taken write the restore bytes
//   and the saved modes back, then let the signal end the program;
// - a stop (Ctrl-Z from the shell): the handler gives the terminal back
//   before stopping, and takes it again on resume.
class TerminalGiveBack {
public:
    explicit TerminalGiveBack(terminal::PosixTerminal& t) : term_(t) {}
    ~TerminalGiveBack() { term_.restore(); }
    TerminalGiveBack(const TerminalGiveBack&) = delete;
    TerminalGiveBack& operator=(const TerminalGiveBack&) = delete;

private:
    terminal::PosixTerminal& term_;
};
}  // namespace

int main() {
    numeric::No87Setting no87 = numeric::apply_no87(environ);
    if (!no87.echo.empty()) {
        // Before the terminal is taken, so a closed output must not end the
        // program by SIGPIPE: it is reported as the screen's failure is.
        ::signal(SIGPIPE, SIG_IGN);
        if (!write_all(STDOUT_FILENO, no87.echo + "\r\n")) {
            write_all(STDERR_FILENO, std::string("corv00: cannot write the screen: ") + std::strerror(errno) + "\n");
            return 1;
        }
    }

    terminal::PosixTerminal term;
    const TerminalGiveBack give_back(term);
    console::Console con(term);
    try {
        selection::run_dialogue(con);
    } catch (const console::RunEnded&) {
    } catch (const terminal::OutputFailed& failed) {
        // Given back before the message, so that it lands on a sane terminal.
        term.restore();
        write_all(STDERR_FILENO, std::string("corv00: ") + failed.what() + "\n");
        return 1;
    }
    return 0;
}
