// Sets up the console on the real terminal and runs the dialogue. Every end
// of the run arrives here as RunEnded, and a screen that can no longer be
// written as OutputFailed; the terminal is given back first.
#include <unistd.h>

#include <string>

#include "console/console.hpp"
#include "console/numeric/no87.hpp"
#include "console/terminal/posix_terminal.hpp"
#include "selection/dialogue.hpp"

extern char** environ;

namespace {
void write_all(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

int main() {
    console::No87Setting no87 = console::apply_no87(environ);
    if (!no87.echo.empty()) write_all(STDOUT_FILENO, no87.echo + "\r\n");

    console::PosixTerminal term;
    console::Console con(term);
    try {
        selection::run_dialogue(con);
    } catch (const console::RunEnded& end) {
        term.restore();
        return end.exit_status;
    } catch (const console::OutputFailed& failed) {
        term.restore();
        write_all(STDERR_FILENO, std::string("corv00: ") + failed.what() + "\n");
        return 1;
    }
}
