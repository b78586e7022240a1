/*
 * Gives the terminal back when a signal ends or stops the process. install copies the restore
 * bytes and terminal modes into one global state, g, and sets the handlers; an ending or stop
 * handler writes the cursor place and these bytes, resets the modes and raises the signal again
 * with its default action. The giving back happens only while held is set, and install clears it,
 * so taken must come after install. The resize and continue handlers just set a flag and write a
 * byte to wake_fd; the program collects the flags with take_resized and take_continued.
 */
#include "console/terminal/terminal_restore.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace console::terminal_restore {
namespace {

// Signals whose default action ends the process: the terminal is given back
// first, then the signal takes its default course (and exit status).
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
                                  SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS};
constexpr int other_signals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
constexpr std::size_t n_ending = std::size(ending_signals);
constexpr std::size_t n_all = n_ending + std::size(other_signals);

// The index also selects old and replaced, so install and uninstall must walk the signals in the
// same order.
int signal_at(std::size_t i) { return i < n_ending ? ending_signals[i] : other_signals[i - n_ending]; }

// Everything the handlers touch. Written by the program only while the
// handlers are not installed or the signals are blocked.
struct State {
    int out_fd = -1;
    char bytes[max_restore_bytes + 2] = {};
    std::size_t n_bytes = 0;
    // Two cursor places: the program fills the one not in use, then switches.
    char place[2][max_place_bytes] = {};
    std::size_t n_place[2] = {};
    volatile sig_atomic_t place_in_use = 0;
    int tty_fd = -1;
    termios modes{};
    bool have_modes = false;
    int wake_fd = -1;
    volatile sig_atomic_t installed = 0;
    volatile sig_atomic_t held = 0;  // the terminal is taken and not yet given back
    volatile sig_atomic_t output_live = 1;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    struct sigaction old[n_all]{};
    bool replaced[n_all]{};
};
State g;

// A stack for the handlers, so that a stack overflow still restores.
alignas(16) char alt_stack[64 * 1024];

// Carries on after a partial write and retries interruptions up to 100 times in all; any other
// failure ends it with the rest unsent.
void write_fully(int fd, const char* p, std::size_t n) {
    int tries = 0;
    while (n > 0 && tries < 100) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            ++tries;
        } else {
            return;
        }
    }
}

void wake() {
    if (g.wake_fd >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t r = ::write(g.wake_fd, &b, 1);
    }
}

// Async-signal-safe: write() and tcsetattr() only.
void give_back_from_signal() {
    if (!g.held) return;
    // Cleared before the writing, so a signal that comes later, such as SIGTERM after a stop, does
    // not give back a second time.
    g.held = 0;
    if (g.output_live && g.out_fd >= 0) {
        int p = g.place_in_use;
        write_fully(g.out_fd, g.place[p], g.n_place[p]);
        write_fully(g.out_fd, g.bytes, g.n_bytes);
    }
    if (g.have_modes) ::tcsetattr(g.tty_fd, TCSANOW, &g.modes);
}

void set_default_and_raise(int sig) {
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
    // The handler runs with this signal blocked; without the unblocking, raise would leave it
    // pending and return at once.
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    ::sigprocmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(sig);
}

void on_ending(int sig) {
    int saved_errno = errno;
    give_back_from_signal();
    set_default_and_raise(sig);  // does not come back for an ending signal
    errno = saved_errno;
}

void set_handler(int sig, void (*fn)(int), int flags) {
    struct sigaction sa{};
    sa.sa_handler = fn;
    sa.sa_flags = flags;
    // Blocks the other signals while a handler runs, so that two handlers do not work on g at
    // once.
    sigfillset(&sa.sa_mask);
    // Stops from the terminal driver must still work inside a handler.
    sigdelset(&sa.sa_mask, SIGTTOU);
    sigdelset(&sa.sa_mask, SIGTTIN);
    ::sigaction(sig, &sa, nullptr);
}

void on_stop(int sig) {
    int saved_errno = errno;
    // Read first, because giving back clears held. After the stop, held remains 0 until the
    // program takes the terminal again and calls taken.
    bool was_held = g.held;
    give_back_from_signal();
    set_default_and_raise(sig);  // the process stops here until SIGCONT
    // The default action was set for the stop, so the handler has to go in again to catch the next
    // one.
    set_handler(sig, on_stop, SA_RESTART | SA_ONSTACK);
    if (was_held) {
        g.continued = 1;
        wake();
    }
    errno = saved_errno;
}

void on_continue(int) {
    int saved_errno = errno;
    g.continued = 1;
    wake();
    errno = saved_errno;
}

void on_resize(int) {
    int saved_errno = errno;
    g.resized = 1;
    wake();
    errno = saved_errno;
}

sigset_t handled_set() {
    sigset_t s;
    sigemptyset(&s);
    for (std::size_t i = 0; i < n_all; ++i) sigaddset(&s, signal_at(i));
    return s;
}

}  // namespace

void install(int out_fd, std::string_view restore_bytes, int tty_fd, const termios* modes, int wake_fd) {
    // Without this, a second install would save our own handlers as the old ones.
    if (g.installed) uninstall();
    g.out_fd = out_fd;
    g.n_bytes = std::min(restore_bytes.size(), max_restore_bytes);
    std::copy_n(restore_bytes.data(), g.n_bytes, g.bytes);
    g.bytes[g.n_bytes++] = '\r';
    g.bytes[g.n_bytes++] = '\n';
    g.tty_fd = tty_fd;
    g.have_modes = modes != nullptr;
    if (modes) g.modes = *modes;
    g.wake_fd = wake_fd;
    g.held = 0;
    g.output_live = 1;
    g.resized = 0;
    g.continued = 0;

    stack_t current{};
    // A stack that the caller has already set is kept.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ss{};
        ss.ss_sp = alt_stack;
        ss.ss_size = sizeof alt_stack;
        ::sigaltstack(&ss, nullptr);
    }

    for (std::size_t i = 0; i < n_all; ++i) {
        int sig = signal_at(i);
        g.replaced[i] = false;
        if (::sigaction(sig, nullptr, &g.old[i]) != 0) continue;
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (g.old[i].sa_handler == SIG_IGN && sig != SIGPIPE) continue;
        g.replaced[i] = true;
        if (sig == SIGPIPE) {
            // A write to a closed pipe then fails with EPIPE instead of ending the process.
            struct sigaction sa{};
            sa.sa_handler = SIG_IGN;
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
        } else if (sig == SIGTSTP) {
            set_handler(sig, on_stop, SA_RESTART | SA_ONSTACK);
        } else if (sig == SIGCONT) {
            set_handler(sig, on_continue, SA_RESTART | SA_ONSTACK);
        } else if (sig == SIGWINCH) {
            set_handler(sig, on_resize, SA_RESTART | SA_ONSTACK);
        } else {
            set_handler(sig, on_ending, SA_ONSTACK);
        }
    }
    g.installed = 1;
}

void uninstall() {
    if (!g.installed) return;
    for (std::size_t i = 0; i < n_all; ++i)
        if (g.replaced[i]) ::sigaction(signal_at(i), &g.old[i], nullptr);
    g.installed = 0;
    g.held = 0;
    g.wake_fd = -1;
}

void set_cursor_place(std::string_view cup) {
    int next = 1 - g.place_in_use;
    g.n_place[next] = std::min(cup.size(), max_place_bytes);
    std::copy_n(cup.data(), g.n_place[next], g.place[next]);
    // Keeps the compiler from switching place_in_use before the bytes and their length are stored;
    // a handler thus sees the old place or the new one, whole.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g.place_in_use = next;
}

void taken() { g.held = 1; }
void given_back() { g.held = 0; }
void output_dead() { g.output_live = 0; }

bool take_resized() {
    if (!g.resized) return false;
    // Resizes since the last call count as one. Clearing before the caller acts means that a later
    // resize is reported again.
    g.resized = 0;
    return true;
}

bool take_continued() {
    if (!g.continued) return false;
    g.continued = 0;
    return true;
}

SignalBlock::SignalBlock() {
    sigset_t s = handled_set();
    ::sigprocmask(SIG_BLOCK, &s, &old_);
}

// Puts back the saved mask rather than unblocking, so an inner block does not end an outer one.
SignalBlock::~SignalBlock() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace console::terminal_restore
