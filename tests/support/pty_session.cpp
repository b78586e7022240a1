/*
 * Runs a program on a pseudo-terminal and keeps the screen it draws, so that a test can send it
 * keys and read back cells, cursor, settings and exit status. spawn() comes first and once; the
 * child's output then goes from the master through feed() into libvterm, whose callbacks update
 * the session. Nothing runs in the background: output is taken in only while a waiting, sending or
 * reading method is at work. The parent holds the slave open too until reap() has seen the child
 * end, which is when the last settings are saved and the remaining output is drained.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must be called straight after the call that failed.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

void set_nonblocking(int fd) {
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) fail("fcntl");
}

void set_cloexec(int fd) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) fail("fcntl");
}

// Leaves -1 behind, which the rest of the class takes as not open, so a second close does nothing.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Splits the code point into groups of six bits from the low end. U+2500 takes the third branch: 2
// gives E2, 14 hex gives 94 and 0 gives 80.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int pc_colour(const VTermColor& c, bool fg) {
    // libvterm can flag a colour as the default while it also holds an indexed or RGB value, so
    // the default is tested first.
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return colour_default;
    if (VTERM_COLOR_IS_INDEXED(&c)) return pc_from_ansi(c.indexed.idx);
    return colour_other;
}

char colour_char(int c) {
    if (c == colour_default) return '.';
    if (c == colour_other) return '?';
    // The mask keeps the index inside the sixteen digits; 12 gives C.
    return "0123456789ABCDEF"[c & 15];
}

// The base environment: enough to run, nothing of the caller's locale.
std::vector<std::string> build_env(const SpawnOptions& opts) {
    std::vector<std::pair<std::string, std::string>> env;
    // Replaces an entry of the same name, so a name appears once and the caller's options, applied
    // last, win over the base.
    auto set = [&](const std::string& k, const std::string& v) {
        for (auto& kv : env)
            if (kv.first == k) {
                kv.second = v;
                return;
            }
        env.emplace_back(k, v);
    };
    const char* path = std::getenv("PATH");
    set("PATH", path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (const char* k : {"HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(k)) set(k, v);
    set("TERM", "xterm-256color");
    set("LANG", "C.UTF-8");
    // An entry without a value takes the variable out of the child's environment, which is not the
    // same as setting it to an empty string.
    for (const auto& [k, v] : opts.env) {
        if (v) {
            set(k, *v);
        } else {
            for (auto it = env.begin(); it != env.end(); ++it)
                if (it->first == k) {
                    env.erase(it);
                    break;
                }
        }
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

}  // namespace

// libvterm takes plain function pointers and a user pointer, so these are static and get the
// session back from user. They run inside the libvterm call that sets them off. Returning 1 tells
// libvterm the event was handled.
struct VtCallbacks {
    static int movecursor(VTermPos pos, VTermPos, int visible, void* user) {
        auto* s = static_cast<PtySession*>(user);
        // libvterm counts rows and columns from 0, the session from 1.
        s->cursor_.row = pos.row + 1;
        s->cursor_.col = pos.col + 1;
        s->cursor_.visible = visible != 0;
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* s = static_cast<PtySession*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE: s->cursor_.visible = val->boolean != 0; break;
            case VTERM_PROP_CURSORBLINK: s->cursor_.blink = val->boolean != 0; break;
            case VTERM_PROP_CURSORSHAPE:
                s->cursor_.shape = val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
                                   : val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                                    : CursorShape::block;
                break;
            default: break;
        }
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtySession*>(user)->bells_;
        return 1;
    }
    // Replies libvterm would give to the child's queries.
    static void output(const char* s, std::size_t len, void* user) {
        auto* self = static_cast<PtySession*>(user);
        // With answer_queries_ off the replies are dropped, and the child sees a terminal that
        // does not answer.
        if (self->answer_queries_ && self->master_ >= 0) {
            while (len > 0) {
                ssize_t n = ::write(self->master_, s, len);
                if (n <= 0) break;
                s += n;
                len -= static_cast<std::size_t>(n);
            }
        }
    }
};

namespace {
// The entries go by position, so their order must stay that of the libvterm struct. libvterm keeps
// the pointer, not a copy, so the table has to outlive every session.
const VTermScreenCallbacks screen_callbacks = {
    nullptr,                    // damage
    nullptr,                    // moverect
    &VtCallbacks::movecursor,   // movecursor
    &VtCallbacks::settermprop,  // settermprop
    &VtCallbacks::bell,         // bell
    nullptr,                    // resize
    nullptr,                    // sb_pushline
    nullptr,                    // sb_popline
};
}  // namespace

std::string ExitInfo::describe() const {
    if (exited) return "exit status " + std::to_string(code);
    if (signaled) return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    return "not ended";
}

PtySession::PtySession() {
    // A child that has gone must not take the test down with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

PtySession::~PtySession() {
    // Once exit_ is set the child has been reaped and its pid may belong to another process, so it
    // must not be signalled. Otherwise SIGKILL, which cannot be caught, lets the blocking wait end
    // and leaves no zombie.
    if (pid_ > 0 && !exit_) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {}
    }
    close_fd(master_);
    close_fd(slave_);
    close_fd(stdin_pipe_);
    close_fd(stdout_pipe_);
    // This frees the screen and state as well, so vts_ needs no release of its own.
    if (vt_) vterm_free(vt_);
}

// Sets up the emulator, then the terminal and its settings, then the pipes, and forks last, so
// that the child finds everything in place. A session serves one child; a second call throws.
void PtySession::spawn(const std::vector<std::string>& argv, const SpawnOptions& opts) {
    if (pid_ > 0) throw std::logic_error("PtySession::spawn called twice");
    if (argv.empty()) throw std::invalid_argument("PtySession::spawn: empty argv");
    rows_ = opts.rows;
    cols_ = opts.cols;
    answer_queries_ = opts.answer_queries;

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VtCallbacks::output, this);
    vts_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(vts_, &screen_callbacks, this);
    // Without an alternate buffer, a child that switches to the alternate screen still draws in
    // the one buffer that cell() reads.
    vterm_screen_enable_altscreen(vts_, 0);
    // A screen needs a reset before its first use. The callbacks are already set, so the starting
    // cursor properties reach cursor_.
    vterm_screen_reset(vts_, 1);

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    // The size is given at creation, so the child's first query already finds it.
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) < 0) fail("openpty");
    // The child must not keep these after exec: a slave held under a stray number would put off
    // the end of output on the master. The copies login_tty makes on 0, 1 and 2 do not carry the
    // flag.
    set_cloexec(master_);
    set_cloexec(slave_);
    // read_ready() reads until nothing is left and relies on EAGAIN to stop.
    set_nonblocking(master_);

    termios t{};
    if (tcgetattr(slave_, &t) < 0) fail("tcgetattr");
    if (opts.adjust_termios) {
        opts.adjust_termios(t);
        if (tcsetattr(slave_, TCSANOW, &t) < 0) fail("tcsetattr");
    }
    // Read back rather than copied from t, since tcsetattr may succeed after making only some of
    // the changes. This is the state the child starts from.
    if (tcgetattr(slave_, &termios_before_) < 0) fail("tcgetattr");
    // The flag belongs to the open file, not the descriptor, so the child's copies of the slave
    // share it.
    if (opts.nonblocking_tty) {
        int fl = fcntl(slave_, F_GETFL);
        if (fl < 0 || fcntl(slave_, F_SETFL, fl | O_NONBLOCK) < 0) fail("fcntl");
    }

    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    if (opts.stdin_mode == StdinMode::pipe && pipe2(in_pipe, O_CLOEXEC) < 0) fail("pipe2");
    if (opts.stdout_mode == StdoutMode::pipe && pipe2(out_pipe, O_CLOEXEC) < 0) fail("pipe2");

    // Everything the child needs is built before the fork.
    std::vector<std::string> env_strings = build_env(opts);
    // These pointers lead into env_strings, which must not change before the exec. The same holds
    // for argvp and argv_strings.
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_strings = argv;
    std::vector<char*> argvp;
    for (auto& a : argv_strings) argvp.push_back(a.data());
    argvp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        // Child: only async-signal-safe calls from here on.
        sigset_t none;
        // Blocked and ignored signals pass through exec. Without this the child would inherit the
        // ignored SIGPIPE from the constructor.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The calls for SIGKILL and SIGSTOP fail, which does no harm.
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        ::close(master_);
        int slave = dup(slave_);  // login_tty closes its argument
        // Starts a new session with the slave as controlling terminal and puts it on 0, 1 and 2.
        // The redirections below must come after, or it would overwrite them. Status 126 marks a
        // failed set-up, 127 a failed exec.
        if (slave < 0 || login_tty(slave) < 0) _exit(126);
        if (opts.stdin_mode == StdinMode::dev_null) {
            int fd = open("/dev/null", O_RDONLY);
            if (fd < 0 || dup2(fd, 0) < 0) _exit(126);
            ::close(fd);
        } else if (opts.stdin_mode == StdinMode::pipe) {
            if (dup2(in_pipe[0], 0) < 0) _exit(126);
        } else if (opts.stdin_mode == StdinMode::closed) {
            ::close(0);
        }
        if (opts.stdout_mode == StdoutMode::pipe) {
            if (dup2(out_pipe[1], 1) < 0) _exit(126);
        } else if (opts.stdout_mode == StdoutMode::closed) {
            ::close(1);
        }
        execvpe(argvp[0], argvp.data(), envp.data());
        // _exit, not exit, so that the parent's buffered output and exit handlers are not run a
        // second time in the child.
        _exit(127);
    }
    pid_ = pid;
    if (in_pipe[0] >= 0) {
        ::close(in_pipe[0]);
        stdin_pipe_ = in_pipe[1];
    }
    // The parent must drop its copy of the write end, or reading the pipe would never reach end of
    // file.
    if (out_pipe[1] >= 0) {
        ::close(out_pipe[1]);
        stdout_pipe_ = out_pipe[0];
        set_nonblocking(stdout_pipe_);
    }
}

void PtySession::feed(const char* p, std::size_t n) {
    // The callbacks run within this call, so cursor_ and bells_ are up to date when it returns.
    // Output from the stdout pipe does not come this way and is not in bytes_seen_.
    vterm_input_write(vt_, p, n);
    bytes_seen_ += n;
}

void PtySession::read_ready() {
    // While frozen, output is left unread and can back up until the child blocks. Once the child
    // has ended, the rest is read all the same.
    if (frozen_ && !exit_) return;
    char buf[4096];
    if (master_ >= 0) {
        for (;;) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                feed(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // EAGAIN, or EIO once the slave side has gone
        }
    }
    if (stdout_pipe_ >= 0) {
        for (;;) {
            ssize_t n = ::read(stdout_pipe_, buf, sizeof buf);
            if (n > 0) {
                piped_out_.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of file. Closing here takes the pipe out of later polls, which would otherwise
            // return at once, and ends the loop in drain_after_exit().
            if (n == 0) close_fd(stdout_pipe_);
            break;
        }
    }
}

void PtySession::pump(std::chrono::milliseconds timeout) {
    if (frozen_ && !exit_) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (master_ >= 0) fds[n++] = {master_, POLLIN, 0};
    if (stdout_pipe_ >= 0) fds[n++] = {stdout_pipe_, POLLIN, 0};
    if (n == 0) return;
    int r = ::poll(fds, n, static_cast<int>(timeout.count()));
    if (r > 0) read_ready();
}

bool PtySession::reap() {
    if (exit_) return true;
    if (pid_ <= 0) return false;
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    // Still running, or waitpid failed; in both cases there is no status to record.
    if (r != pid_) return false;
    ExitInfo e;
    if (WIFEXITED(st)) {
        e.exited = true;
        e.code = WEXITSTATUS(st);
    }
    if (WIFSIGNALED(st)) {
        e.signaled = true;
        e.sig = WTERMSIG(st);
    }
    // Set before the drain, because read_ready() passes over frozen_ only when exit_ is set.
    exit_ = e;
    drain_after_exit();
    return true;
}

// The settings are read while our fd still holds the slave; then it is
// closed so the master reports EIO once every byte the child wrote has
// been read, which is the only reliable end of its output.
void PtySession::drain_after_exit() {
    if (slave_ >= 0) {
        tcgetattr(slave_, &termios_after_);
        close_fd(slave_);
    }
    // A process the child left behind may still hold the slave or the pipe open, so the end of
    // output might not come. Both loops share this limit.
    const auto deadline = Clock::now() + 5s;
    char buf[4096];
    while (master_ >= 0 && Clock::now() < deadline) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            feed(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        break;
    }
    while (stdout_pipe_ >= 0 && Clock::now() < deadline) {
        pollfd p{stdout_pipe_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        read_ready();
    }
}

bool PtySession::wait_for(const std::function<bool(const PtySession&)>& pred, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        read_ready();
        if (pred(*this)) return true;
        // Output may have arrived between the first test and the exit, so the condition is tried
        // again on the final screen.
        if (reap()) return pred(*this);  // output is complete: nothing more can change
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return false;
        // Our own open slave keeps the master from hanging up when the child ends, so poll does
        // not wake for an exit. Short turns let reap() notice it within about 50 ms.
        pump(std::min(left, std::chrono::milliseconds(50)));
    }
}

bool PtySession::wait_for_text(int row, int col, std::string_view text, std::chrono::milliseconds timeout) {
    const std::string want(text);
    return wait_for([&](const PtySession& s) { return s.text(row, col, static_cast<int>(want.size())) == want; },
                    timeout);
}

// Keeps reading while it waits, since a child blocked on a full terminal could not reach its exit.
// On a timeout the child is left running.
std::optional<ExitInfo> PtySession::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reap()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return std::nullopt;
        pump(std::min(left, std::chrono::milliseconds(50)));
    }
    return exit_;
}

void PtySession::send(std::string_view bytes) {
    const auto deadline = Clock::now() + default_timeout;
    while (!bytes.empty() && master_ >= 0 && Clock::now() < deadline) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        // pump() would only sleep here, so the rest is given up at once instead of at the
        // deadline.
        if (frozen_) break;
        // The child's input is full: keep reading its output so it can go on.
        pump(10ms);
        if (reap()) break;
    }
}

void PtySession::send_stdin(std::string_view bytes) {
    while (!bytes.empty() && stdin_pipe_ >= 0) {
        // This end of the pipe is blocking, so a large write waits for the child to read. If the
        // child has closed its end the write fails with EPIPE, SIGPIPE being ignored, and the loop
        // stops.
        ssize_t n = ::write(stdin_pipe_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

void PtySession::close_stdin() { close_fd(stdin_pipe_); }

void PtySession::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    // The kernel sends SIGWINCH to the foreground processes when the size changes. The emulator
    // follows, so that what they redraw lands on a screen of the new size.
    if (master_ >= 0 && ioctl(master_, TIOCSWINSZ, &ws) < 0) fail("TIOCSWINSZ");
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
}

int PtySession::input_pending() const {
    int n = 0;
    // FIONREAD on the slave counts input the child has not read yet; after the exit the slave is
    // closed and the answer is 0.
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &n) < 0) return 0;
    return n;
}

void PtySession::kill(int sig) {
    if (running()) ::kill(pid_, sig);
}

CellInfo PtySession::cell(int row, int col) const {
    CellInfo out;
    // Rows and columns start at 1. A place off the screen gives empty text, not a space, so it
    // adds nothing to text().
    if (!vts_ || row < 1 || row > rows_ || col < 1 || col > cols_) {
        out.chars = "";
        return out;
    }
    VTermScreenCell c{};
    VTermPos pos{row - 1, col - 1};
    vterm_screen_get_cell(vts_, pos, &c);
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
        if (c.chars[i] == static_cast<std::uint32_t>(-1)) break;  // right half of a wide character
        append_utf8(out.chars, c.chars[i]);
    }
    // A cell never written to holds no characters; reading it as a space keeps the columns of
    // text() in line.
    if (out.chars.empty() && c.width != 0) out.chars.push_back(' ');
    out.width = c.width;
    out.fg = pc_colour(c.fg, true);
    out.bg = pc_colour(c.bg, false);
    out.bold = c.attrs.bold;
    out.blink = c.attrs.blink;
    out.underline = c.attrs.underline != 0;
    out.reverse = c.attrs.reverse;
    return out;
}

std::string PtySession::text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len && c <= cols_; ++c) out += cell(row, c).chars;
    return out;
}

std::string PtySession::text(int row) const { return text(row, 1, cols_); }

CursorInfo PtySession::cursor() const {
    CursorInfo c = cursor_;
    if (vt_) {
        VTermPos pos{};
        // The position is asked of libvterm at each call; visibility, blink and shape come from
        // what the callbacks stored.
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        c.row = pos.row + 1;
        c.col = pos.col + 1;
    }
    return c;
}

std::string PtySession::dump() const {
    std::string out = "     ";
    // Tens digits stand above each tenth column: 20 shows 2, and 100 shows 0. The five leading
    // spaces match the width of the row label below.
    for (int c = 1; c <= cols_; ++c) out += (c % 10 == 0) ? static_cast<char>('0' + (c / 10) % 10) : ' ';
    out += "\n     ";
    for (int c = 1; c <= cols_; ++c) out += static_cast<char>('0' + c % 10);
    out += '\n';
    for (int r = 1; r <= rows_; ++r) {
        char num[24];
        std::snprintf(num, sizeof num, "%02d  |", r);
        out += num;
        out += text(r);
        out += "|\n";
    }
    const CursorInfo c = cursor();
    out += "cursor at row " + std::to_string(c.row) + ", column " + std::to_string(c.col) +
           (c.visible ? ", shown" : ", hidden");
    if (exit_) out += "; " + exit_->describe();
    out += '\n';
    return out;
}

std::string PtySession::colour_dump(int row) const {
    std::string fg = "fg  |", bg = "bg  |";
    for (int c = 1; c <= cols_; ++c) {
        const CellInfo ci = cell(row, c);
        fg += colour_char(ci.fg);
        bg += colour_char(ci.bg);
    }
    return text(row) + "\n" + fg + "|\n" + bg + "|\n";
}

termios PtySession::termios_now() const {
    // While the slave is open these are the live settings, changes by the child included;
    // afterwards they are the ones saved at its exit.
    if (slave_ >= 0) {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }
    return termios_after_;
}

// Gives an empty string when nothing differs. The exclusive or picks out the changed bits: flags
// 012 and 02 in octal are reported with bits 010.
std::string termios_diff(const termios& a, const termios& b) {
    std::string out;
    char buf[96];
    auto flag = [&](const char* name, tcflag_t x, tcflag_t y) {
        if (x == y) return;
        std::snprintf(buf, sizeof buf, "%s 0%o != 0%o (bits 0%o); ", name, x, y, x ^ y);
        out += buf;
    };
    flag("c_iflag", a.c_iflag, b.c_iflag);
    flag("c_oflag", a.c_oflag, b.c_oflag);
    flag("c_cflag", a.c_cflag, b.c_cflag);
    flag("c_lflag", a.c_lflag, b.c_lflag);
    for (int i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] == b.c_cc[i]) continue;
        std::snprintf(buf, sizeof buf, "c_cc[%d] %u != %u; ", i, a.c_cc[i], b.c_cc[i]);
        out += buf;
    }
    if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) out += "speed differs; ";
    return out;
}

}  // namespace e2e
