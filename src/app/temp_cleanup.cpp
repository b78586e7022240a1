#include "app/temp_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

constexpr std::array ending_signals{SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

// Read by the handler: a fixed buffer, so that nothing is allocated there.
char pending[4096];
volatile sig_atomic_t armed = 0;
bool installed = false;

void on_signal(int sig) {
    if (armed) ::unlink(pending);
    armed = 0;
    // The signal's own end, so the caller sees how the run ended.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

sigset_t ending_set() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : ending_signals) sigaddset(&s, sig);
    return s;
}

}  // namespace

void remove_on_signal(const char* path) {
    armed = 0;
    const std::size_t n = std::strlen(path);
    if (n >= sizeof pending) return;  // longer than any path the system takes
    std::memcpy(pending, path, n + 1);
    if (!installed) {
        installed = true;
        for (int sig : ending_signals) {
            struct sigaction old {};
            ::sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_IGN) continue;  // ignored by the caller: it stays so
            struct sigaction sa {};
            sa.sa_handler = on_signal;
            sa.sa_mask = ending_set();
            ::sigaction(sig, &sa, nullptr);
        }
    }
    armed = 1;
}

void forget_removal() { armed = 0; }

BlockEndingSignals::BlockEndingSignals() {
    const sigset_t s = ending_set();
    ::sigprocmask(SIG_BLOCK, &s, &saved_);
}

BlockEndingSignals::~BlockEndingSignals() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
