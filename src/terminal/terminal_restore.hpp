// Giving the terminal back on every way out, signals included: every signal
// whose default ends or stops the process. What a handler needs is prepared
// in advance; a handler tcsetattr()s the saved modes, writes the restore
// bytes without ever blocking (skipping them when the output cannot take
// them) and re-raises the signal.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace terminal::terminal_restore {

// Longest restore text kept for the handlers.
inline constexpr std::size_t max_restore_bytes = 48;

// Installs the handlers. out_fd gets the restore bytes (then CR LF, so that
// what comes next starts on a line of its own); when modes is not null,
// tty_fd gets those modes back. wake_fd (or -1) gets a byte on every resize
// or resume so that a poll loop wakes up.
void install(int out_fd, std::string_view restore_bytes, int tty_fd, const termios* modes, int wake_fd);

// Where the handlers put the cursor before the restore bytes (a CUP of at
// most max_place_bytes, or empty): a hidden cursor is not moved while the
// program runs, so the way out places it. Safe to call at any time.
inline constexpr std::size_t max_place_bytes = 16;
void set_cursor_place(std::string_view cup);

// The previous signal actions come back. No handler acts after this.
void uninstall();

// The terminal has been taken (again): a later signal gives it back.
void taken();
// The terminal has been given back by the program itself.
void given_back();
// Output failed: the handlers write nothing more.
void output_dead();

// Set by the handlers, cleared by taking them.
bool take_resized();    // SIGWINCH
bool take_continued();  // SIGCONT, or back from a stop

// Blocks the handled signals while the terminal modes change, so a signal
// never sees half a change. SIGTTIN and SIGTTOU stay open, so that a
// process in the background stops instead of taking the terminal.
class SignalBlock {
public:
    SignalBlock();
    ~SignalBlock();
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigset_t old_;
};

}  // namespace terminal::terminal_restore
