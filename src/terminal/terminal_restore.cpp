#include "terminal/terminal_restore.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace terminal::terminal_restore {
namespace {

// What a handled signal does.
enum class Role : std::uint8_t {
    end,     // the default ends the process: give the terminal back, then die by it
    stop,    // the default stops it: give back, stop, take again on SIGCONT
    resume,  // SIGCONT
    resize,  // SIGWINCH
    ignore,  // SIGPIPE: a write to a closed reader fails with EPIPE instead
};

constexpr struct {
    int sig;
    Role role;
} fixed_signals[] = {
    {SIGHUP, Role::end},
    {SIGINT, Role::end},
    {SIGQUIT, Role::end},
    {SIGTERM, Role::end},
    {SIGUSR1, Role::end},
    {SIGUSR2, Role::end},
    {SIGALRM, Role::end},
    {SIGPROF, Role::end},
    {SIGVTALRM, Role::end},
    {SIGXCPU, Role::end},
    {SIGXFSZ, Role::end},
    {SIGPWR, Role::end},
    {SIGIO, Role::end},
#ifdef SIGSTKFLT
    {SIGSTKFLT, Role::end},
#endif
#ifdef SIGEMT
    {SIGEMT, Role::end},
#endif
    {SIGSEGV, Role::end},
    {SIGBUS, Role::end},
    {SIGFPE, Role::end},
    {SIGILL, Role::end},
    {SIGABRT, Role::end},
    {SIGTRAP, Role::end},
    {SIGSYS, Role::end},
    // SIGTTIN and SIGTTOU sent by kill stop the process just as SIGTSTP does.
    {SIGTSTP, Role::stop},
    {SIGTTIN, Role::stop},
    {SIGTTOU, Role::stop},
    {SIGCONT, Role::resume},
    {SIGWINCH, Role::resize},
    {SIGPIPE, Role::ignore},
};

// The fixed ones and the real-time signals, whose range is known only at run time.
constexpr std::size_t max_handled = std::size(fixed_signals) + 64;

struct Handled {
    int sig = 0;
    Role role = Role::end;
    struct sigaction old {};
    bool replaced = false;
};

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
    Handled handled[max_handled]{};
    std::size_t n_handled = 0;
};
State g;

// A stack for the handlers, so that a stack overflow still restores.
alignas(16) char alt_stack[64 * 1024];

// How long a handler waits for room on the output before it gives up on
// the restore bytes.
constexpr int handler_output_wait_ms = 50;

// Writes without ever blocking for long: the descriptor is made
// non-blocking for the write (and set back), and output that cannot take
// the bytes soon is skipped. Async-signal-safe.
void write_without_blocking(int fd, const char* p, std::size_t n) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return;
    const bool set_here = !(flags & O_NONBLOCK);
    if (set_here && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return;
    for (int tries = 0; n > 0 && tries < 16; ++tries) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EAGAIN) {
            pollfd pf{fd, POLLOUT, 0};
            if (::poll(&pf, 1, handler_output_wait_ms) <= 0) break;
        } else if (!(w < 0 && errno == EINTR)) {
            break;
        }
    }
    if (set_here) ::fcntl(fd, F_SETFL, flags);
}

void wake() {
    if (g.wake_fd >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t r = ::write(g.wake_fd, &b, 1);
    }
}

// Async-signal-safe. The modes first: they cannot block, and they matter
// most; the bytes only as far as the output takes them.
void give_back_from_signal() {
    if (!g.held) return;
    g.held = 0;
    if (g.have_modes) ::tcsetattr(g.tty_fd, TCSANOW, &g.modes);
    if (g.output_live && g.out_fd >= 0) {
        // The cursor's place first (a hidden cursor was never moved), then
        // the restore bytes, in one bounded write.
        char out[max_place_bytes + sizeof g.bytes];
        const int p = g.place_in_use;
        std::size_t n = 0;
        for (std::size_t i = 0; i < g.n_place[p]; ++i) out[n++] = g.place[p][i];
        for (std::size_t i = 0; i < g.n_bytes; ++i) out[n++] = g.bytes[i];
        write_without_blocking(g.out_fd, out, n);
    }
}

void set_default_and_raise(int sig) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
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
    struct sigaction sa {};
    sa.sa_handler = fn;
    sa.sa_flags = flags;
    sigfillset(&sa.sa_mask);
    // Stops from the terminal driver must still work inside a handler.
    sigdelset(&sa.sa_mask, SIGTTOU);
    sigdelset(&sa.sa_mask, SIGTTIN);
    ::sigaction(sig, &sa, nullptr);
}

void on_stop(int sig) {
    int saved_errno = errno;
    bool was_held = g.held;
    give_back_from_signal();
    set_default_and_raise(sig);  // the process stops here until SIGCONT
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

void list_signals() {
    g.n_handled = 0;
    for (const auto& f : fixed_signals) g.handled[g.n_handled++] = {f.sig, f.role, {}, false};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && g.n_handled < max_handled; ++sig)
        g.handled[g.n_handled++] = {sig, Role::end, {}, false};
}

// The handled signals but SIGTTIN and SIGTTOU: blocked, those would let a
// process in the background change the terminal's modes instead of stopping.
sigset_t handled_set() {
    sigset_t s;
    sigemptyset(&s);
    for (std::size_t i = 0; i < g.n_handled; ++i) sigaddset(&s, g.handled[i].sig);
    sigdelset(&s, SIGTTIN);
    sigdelset(&s, SIGTTOU);
    return s;
}

}  // namespace

void install(int out_fd, std::string_view restore_bytes, int tty_fd, const termios* modes, int wake_fd) {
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
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ss{};
        ss.ss_sp = alt_stack;
        ss.ss_size = sizeof alt_stack;
        ::sigaltstack(&ss, nullptr);
    }

    list_signals();
    for (std::size_t i = 0; i < g.n_handled; ++i) {
        Handled& h = g.handled[i];
        if (::sigaction(h.sig, nullptr, &h.old) != 0) continue;
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (h.old.sa_handler == SIG_IGN && h.role != Role::ignore) continue;
        h.replaced = true;
        switch (h.role) {
            case Role::end: set_handler(h.sig, on_ending, SA_ONSTACK); break;
            case Role::stop: set_handler(h.sig, on_stop, SA_RESTART | SA_ONSTACK); break;
            case Role::resume: set_handler(h.sig, on_continue, SA_RESTART | SA_ONSTACK); break;
            case Role::resize: set_handler(h.sig, on_resize, SA_RESTART | SA_ONSTACK); break;
            case Role::ignore: {
                struct sigaction sa {};
                sa.sa_handler = SIG_IGN;
                sigemptyset(&sa.sa_mask);
                ::sigaction(h.sig, &sa, nullptr);
                break;
            }
        }
    }
    g.installed = 1;
}

void uninstall() {
    if (!g.installed) return;
    for (std::size_t i = 0; i < g.n_handled; ++i)
        if (g.handled[i].replaced) ::sigaction(g.handled[i].sig, &g.handled[i].old, nullptr);
    g.installed = 0;
    g.held = 0;
    g.wake_fd = -1;
}

void set_cursor_place(std::string_view cup) {
    int next = 1 - g.place_in_use;
    g.n_place[next] = std::min(cup.size(), max_place_bytes);
    std::copy_n(cup.data(), g.n_place[next], g.place[next]);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g.place_in_use = next;
}

void taken() { g.held = 1; }
void given_back() { g.held = 0; }
void output_dead() { g.output_live = 0; }

bool take_resized() {
    if (!g.resized) return false;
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

SignalBlock::~SignalBlock() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace terminal::terminal_restore
