// Stands in for a job-control shell, so that a stop signal really stops the
// program under test. The harness makes its child the leader of a new
// session; a program running as that leader would be an orphaned process
// group, and the kernel throws stop signals away for those. Here the shell is
// the session leader and the program runs as a job in its own process group,
// in the foreground, so its group has a parent inside the session.
//
//   job_shell REPORT_FD PROGRAM [ARGS...]
//
// Lines on REPORT_FD:
//   "job PID"      the program runs
//   "stopped SIG"  it stopped; the shell has taken the terminal and used it
//                  (cleared it, written a line), as a shell does
//   "continued"    after SIGUSR1 ("fg"): the terminal is the job's again and
//                  SIGCONT has been sent
// The shell ends as the program ended: the same exit status, or killed by
// the same signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int report_fd = -1;

void report(const std::string& line) {
    std::string l = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(report_fd, l.data(), l.size());
}

void write_tty(int fd, const char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(fd, text, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: job_shell REPORT_FD PROGRAM [ARGS...]\n");
        return 2;
    }
    report_fd = std::atoi(argv[1]);
    ::fcntl(report_fd, F_SETFD, FD_CLOEXEC);
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) {
        std::perror("job_shell: /dev/tty");
        return 2;
    }

    // The shell moves the terminal between groups from the background too.
    ::signal(SIGTTOU, SIG_IGN);
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    sigaddset(&waited, SIGUSR1);
    sigset_t old_mask;
    ::sigprocmask(SIG_BLOCK, &waited, &old_mask);

    const pid_t job = ::fork();
    if (job < 0) {
        std::perror("job_shell: fork");
        return 2;
    }
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(tty, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        ::execv(argv[2], argv + 2);
        _exit(127);
    }
    // Both sides set the group, so neither order of running can lose it.
    ::setpgid(job, job);
    ::tcsetpgrp(tty, job);
    report("job " + std::to_string(job));

    for (;;) {
        int sig = 0;
        if (::sigwait(&waited, &sig) != 0) continue;
        if (sig == SIGUSR1) {
            ::tcsetpgrp(tty, job);
            ::killpg(job, SIGCONT);
            report("continued");
            continue;
        }
        int st = 0;
        pid_t r;
        while ((r = ::waitpid(job, &st, WNOHANG | WUNTRACED)) == job) {
            if (WIFSTOPPED(st)) {
                ::tcsetpgrp(tty, ::getpgrp());
                write_tty(tty, "\x1b[H\x1b[2J$ jobs\r\n[1]+  Stopped\r\n$ ");
                report("stopped " + std::to_string(WSTOPSIG(st)));
                continue;
            }
            ::tcsetpgrp(tty, ::getpgrp());
            if (WIFEXITED(st)) return WEXITSTATUS(st);
            const int killed_by = WTERMSIG(st);
            ::signal(killed_by, SIG_DFL);
            sigset_t all;
            sigfillset(&all);
            ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
            ::raise(killed_by);
            return 128 + killed_by;
        }
    }
}
