// Runs a program in a pseudo-terminal and reads its screen back cell by cell.
//
// The child gets a fresh pty (openpty + fork + login_tty) of the asked size;
// every byte it writes is fed into a libvterm terminal of the same size, so a
// test sees what a user would see: characters, PC colours, blink, cursor.
// The parent keeps its own fd on the pty slave, so the terminal settings can
// be read before the run and again after the child has gone.
//
// API in brief (rows and columns count from 1, as on the program's screen):
//   PtySession s;
//   s.spawn({binary}, opts)           start; opts: size, env, stdin/stdout
//                                     redirection, a tweak of the initial termios
//   s.send("\x1b[D")                  type bytes (real escape sequences)
//   s.resize(30, 100)                 TIOCSWINSZ + vterm resize; kernel sends SIGWINCH
//   s.kill(SIGTERM)
//   s.wait_for(pred, timeout)         pump output until pred(s) holds; false on timeout
//   s.wait_for_text(row, col, "X")    the same for a text at a place
//   s.wait_exit(timeout)              pump until the child ends; its status, or nullopt
//   s.text(row)                       the row as UTF-8, one character per cell
//   s.cell(row, col)                  chars, fg/bg as PC palette numbers, attributes
//   s.cursor()                        position, visibility, shape
//   s.termios_at_spawn() / termios_now(); termios_diff(a, b)
//   s.dump()                          the screen as text, for failure messages
//   s.piped_output()                  what the child wrote to a stdout pipe
//   s.freeze_output(true)             stop reading the child's output, so its
//                                     writes stall (the terminal not read)
//   s.input_pending()                 bytes sent that the child has not read yet
// Nothing waits on fixed sleeps: every wait pumps output until its condition
// holds or its timeout runs out. Screen assertions (expect_screen,
// expect_row_text, expect_colour, ...) and walks through the program
// (walk_startup, break_run_at_entry) are in e2e_helpers.hpp.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds default_timeout = 10s;

// Colour of a cell as a PC palette number 0..15. The terminal's own default
// colour (no SGR given) and colours outside the 16 (RGB, 256-colour index
// above 15) are kept apart so a test never mistakes them for black or grey.
inline constexpr int colour_default = -1;
inline constexpr int colour_other = -2;

// ANSI colour index 0..15 -> PC palette number (red and blue swap places,
// as do yellow/brown and cyan).
constexpr int pc_from_ansi(int ansi) {
    constexpr int low[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return (ansi < 0 || ansi > 15) ? colour_other : low[ansi & 7] + (ansi & 8);
}

struct CellInfo {
    std::string chars;  // UTF-8; a blank cell reads as " "
    int fg = colour_default;
    int bg = colour_default;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    int width = 1;
};

enum class CursorShape { block, underline, bar };

struct CursorInfo {
    int row = 1;
    int col = 1;
    bool visible = true;
    CursorShape shape = CursorShape::block;
    bool blink = true;
};

struct ExitInfo {
    bool exited = false;  // ended through exit(); code holds the status
    int code = 0;
    bool signaled = false;  // ended by a signal; sig holds it
    int sig = 0;
    std::string describe() const;
};

enum class StdinMode { tty, dev_null, pipe, closed };
enum class StdoutMode { tty, pipe, closed };

struct SpawnOptions {
    int rows = 25;
    int cols = 80;
    // Environment on top of a small base (PATH, HOME, sanitizer options,
    // TERM=xterm-256color, LANG=C.UTF-8; LC_* and NO87 are not passed).
    // A nullopt value removes the variable.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    StdinMode stdin_mode = StdinMode::tty;
    StdoutMode stdout_mode = StdoutMode::tty;
    // Applied to the slave's settings before the child starts, e.g. to give
    // it settings the program could not guess and must restore as found.
    std::function<void(termios&)> adjust_termios;
    // Let libvterm answer the child's terminal queries (cursor position,
    // device attributes). Off: the harness answers nothing.
    bool answer_queries = false;
    // The terminal's descriptors non-blocking (O_NONBLOCK on the slave's
    // open file, which the child's 0, 1 and 2 share).
    bool nonblocking_tty = false;
};

class PtySession {
public:
    PtySession();
    ~PtySession();  // kills (SIGKILL) and reaps a child that is still running
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Throws std::runtime_error when the pty or the fork fails; an exec
    // failure shows as exit status 127.
    void spawn(const std::vector<std::string>& argv, const SpawnOptions& opts = {});

    // While the output is frozen, send gives up once the child's input is full.
    void send(std::string_view bytes);
    // Write to the stdin pipe (StdinMode::pipe) and close it.
    void send_stdin(std::string_view bytes);
    void close_stdin();
    void resize(int rows, int cols);
    void kill(int sig);
    // Frozen: nothing the child writes is read (pty or stdout pipe) until
    // unfrozen, except once it has ended.
    void freeze_output(bool frozen) { frozen_ = frozen; }
    // Bytes sent to the terminal that the child has not read yet.
    int input_pending() const;

    // Pumps output until pred holds (checked at once and after every chunk).
    bool wait_for(const std::function<bool(const PtySession&)>& pred,
                  std::chrono::milliseconds timeout = default_timeout);
    bool wait_for_text(int row, int col, std::string_view text, std::chrono::milliseconds timeout = default_timeout);
    // Pumps until the child has ended and its output is drained.
    std::optional<ExitInfo> wait_exit(std::chrono::milliseconds timeout = default_timeout);
    // Reads whatever output is ready, waiting at most timeout for the first byte.
    void pump(std::chrono::milliseconds timeout = 0ms);

    bool running() const { return pid_ > 0 && !exit_; }
    const std::optional<ExitInfo>& exit_info() const { return exit_; }
    pid_t pid() const { return pid_; }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::string text(int row) const;  // the whole row, one character per cell
    std::string text(int row, int col, int len) const;
    CellInfo cell(int row, int col) const;
    CursorInfo cursor() const;
    int bell_count() const { return bells_; }
    std::string dump() const;                // all rows, numbered, with the cursor
    std::string colour_dump(int row) const;  // per-cell fg/bg of one row

    const termios& termios_at_spawn() const { return termios_before_; }
    termios termios_now() const;
    const std::string& piped_output() const { return piped_out_; }
    std::uint64_t bytes_seen() const { return bytes_seen_; }

private:
    void feed(const char* p, std::size_t n);
    bool reap();  // true once the child has ended (status recorded)
    void drain_after_exit();
    void read_ready();

    friend struct VtCallbacks;

    VTerm* vt_ = nullptr;
    VTermScreen* vts_ = nullptr;
    int rows_ = 25;
    int cols_ = 80;
    int master_ = -1;
    int slave_ = -1;
    int stdin_pipe_ = -1;
    int stdout_pipe_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitInfo> exit_;
    termios termios_before_{};
    termios termios_after_{};
    CursorInfo cursor_;
    int bells_ = 0;
    bool answer_queries_ = false;
    bool frozen_ = false;
    std::string piped_out_;
    std::uint64_t bytes_seen_ = 0;
};

// Empty when the two settings agree on every flag, control character and
// speed; otherwise a list of the fields that differ.
std::string termios_diff(const termios& a, const termios& b);

}  // namespace e2e
