#include "terminal/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "terminal/clipped_frame.hpp"
#include "terminal/locale_probe.hpp"
#include "terminal/terminal_restore.hpp"

namespace terminal {

using keys::Key;
using keys::Wait;
using screen::Screen;

namespace {

namespace tr = terminal_restore;

constexpr long pause_ms = 200;
// discard_keys reads at most this much, so an endless input stream cannot
// hold it up.
constexpr std::size_t discard_limit = 1 << 20;

std::int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Raw input, and output passed through untouched (the renderer sends CR LF
// itself), so every byte means the same on any terminal setup.
termios raw_from(const termios& t) {
    termios r = t;
    r.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    r.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    r.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    r.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    r.c_cflag |= CS8;
    r.c_cc[VMIN] = 1;  // poll decides when to read; read then never blocks
    r.c_cc[VTIME] = 0;
    return r;
}

void drain(int fd) {
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) {}
}

constexpr std::string_view hide_cursor = "\x1b[?25l";

// Internal descriptors stay above 0, 1 and 2, so that a closed standard
// descriptor never turns into one of ours.
int above_standard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

}  // namespace

PosixTerminal::PosixTerminal(int in_fd, int out_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      utf8_(environment_is_utf8()),
      caps_(terminal_caps(terminal_environment())),
      restore_bytes_(restore_sequence(caps_.cursor_shapes)),
      renderer_(utf8_ ? GlyphSet::utf8 : GlyphSet::ascii, caps_),
      decoder_(utf8_, ::isatty(in_fd) == 1) {
    in_tty_ = ::isatty(in_fd_) == 1;
    out_tty_ = ::isatty(out_fd_) == 1;
    interactive_ = in_tty_ && out_tty_;
    // The keyboard is taken whenever it is the terminal, so that its break
    // keys are keys even while the screen goes elsewhere.
    if (in_tty_ && ::tcgetattr(in_fd_, &saved_) == 0) {
        have_modes_ = true;
        raw_ = raw_from(saved_);
    }
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) == 0) {
        for (int& fd : wake_) fd = above_standard(fd);
    } else {
        wake_[0] = wake_[1] = -1;
    }
    tr::install(out_fd_, restore_bytes_, in_fd_, have_modes_ ? &saved_ : nullptr, wake_[1]);
    take_modes();
    if (out_tty_) write_out(hide_cursor.data(), hide_cursor.size());
}

PosixTerminal::~PosixTerminal() { restore(); }

void PosixTerminal::take_modes() {
    {
        tr::SignalBlock block;
        if (have_modes_) ::tcsetattr(in_fd_, TCSANOW, &raw_);
        tr::taken();
    }
    // A bare line feed keeps the column only on a terminal with OPOST off
    // (ours when it is the keyboard's; a redirected keyboard leaves it as
    // found). Output into a pipe or file may reach a terminal that turns LF
    // into CR LF, so it gets CR LF.
    termios out_modes{};
    renderer_.set_line_feed_keeps_column(out_tty_ && ::tcgetattr(out_fd_, &out_modes) == 0 &&
                                         (out_modes.c_oflag & OPOST) == 0);
}

void PosixTerminal::restore() {
    if (restored_) return;
    restored_ = true;
    // Under the size notice the end of the run is not to be seen: show what
    // fits of it, so that the shell goes on below it.
    // Otherwise a hidden cursor was left where drawing ended: put it where
    // the model has it.
    frame_.clear();
    if (have_model_ && out_tty_ && !view_fits(size()))
        clipped_frame(model_, size(), utf8_ ? GlyphSet::utf8 : GlyphSet::ascii, frame_);
    else if (have_model_ && output_error_ == 0) frame_ = renderer_.cursor_place(model_);
    // Tried even after a failure; a stalled output is waited for, and a
    // signal meanwhile still gives the terminal back through its handler.
    frame_ += restore_bytes_;
    write_out(frame_.data(), frame_.size());
    {
        tr::SignalBlock block;
        if (have_modes_) ::tcsetattr(in_fd_, TCSANOW, &saved_);
        tr::given_back();
        tr::uninstall();
    }
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

TermSize PosixTerminal::size() const {
    if (!out_tty_) return {};
    winsize ws{};
    if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return {ws.ws_row, ws.ws_col};
}

bool PosixTerminal::write_out(const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(out_fd_, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the descriptor non-blocking: wait for room. A
            // reader that has gone shows as an error at the next write.
            pollfd pf{out_fd_, POLLOUT, 0};
            ::poll(&pf, 1, -1);
            continue;
        }
        if (output_error_ == 0) {
            output_error_ = w < 0 ? errno : EIO;
            tr::output_dead();
        }
        return false;
    }
    return true;
}

void PosixTerminal::check_output() const {
    if (output_error_ != 0) throw OutputFailed(std::string("cannot write the screen: ") + std::strerror(output_error_));
}

void PosixTerminal::service_signals() {
    if (restored_) return;
    if (wake_[0] >= 0) drain(wake_[0]);
    if (tr::take_continued()) {
        // Back from a stop: the shell had the terminal; take it again.
        take_modes();
        renderer_.invalidate();
        redraw_ = true;
    }
    if (tr::take_resized()) {
        renderer_.invalidate();
        redraw_ = true;
    }
    if (redraw_ && have_model_) draw();
}

void PosixTerminal::draw() {
    redraw_ = false;
    if (output_error_ != 0) return;
    frame_.clear();
    renderer_.render(model_, size(), frame_);
    // A frame with nothing visible in it is empty: no write at all.
    if (!frame_.empty()) write_out(frame_.data(), frame_.size());
    std::string place = renderer_.cursor_place(model_);
    if (place != handler_place_) {
        tr::set_cursor_place(place);
        handler_place_ = place;
    }
}

void PosixTerminal::present(const Screen& s) {
    if (restored_) return;
    model_ = s;
    have_model_ = true;
    redraw_ = true;
    service_signals();
    check_output();
}

void PosixTerminal::bell() {
    if (restored_) return;
    write_out("\a", 1);
    check_output();
}

void PosixTerminal::pump(int timeout_ms) {
    // A redirected screen is watched too: a pipe whose reader has gone
    // reports an error, and the run must not wait on for keys meanwhile.
    pollfd fds[3] = {{in_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {out_tty_ ? -1 : out_fd_, 0, 0}};
    int n = ::poll(fds, 3, timeout_ms);
    if (n < 0) {
        if (errno != EINTR && errno != EAGAIN) eof_ = true;
        return;
    }
    if (n == 0) return;
    if ((fds[2].revents & (POLLERR | POLLHUP | POLLNVAL)) && output_error_ == 0) {
        output_error_ = fds[2].revents & POLLNVAL ? EBADF : EPIPE;
        tr::output_dead();
        return;
    }
    if (fds[1].revents) drain(wake_[0]);
    if (fds[0].revents & POLLNVAL) {
        eof_ = true;
        return;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        unsigned char buf[512];
        ssize_t r = ::read(in_fd_, buf, sizeof buf);
        if (r > 0) feed(buf, static_cast<std::size_t>(r));
        else if (r == 0 || (errno != EINTR && errno != EAGAIN))
            eof_ = true;  // end of the stream, or a terminal that hung up
    }
}

void PosixTerminal::feed(unsigned char* p, std::size_t n) {
    if (!have_modes_) {
        // Not in raw mode, lines end in LF (a file, a pipe, a cooked
        // terminal): a line end is the Enter key, CR LF too.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char b = p[i];
            bool after_cr = last_was_cr_;
            last_was_cr_ = b == '\r';
            if (b == '\n') {
                if (after_cr) continue;
                b = '\r';
            }
            p[kept++] = b;
        }
        n = kept;
    }
    decoder_.feed(p, n, now_ms());
}

std::optional<Key> PosixTerminal::take_decoded() {
    if (auto k = decoder_.next(now_ms())) return k;
    if (eof_ && decoder_.pending()) {
        // Nothing more can complete the held sequence.
        decoder_.flush();
        return decoder_.next(now_ms());
    }
    return std::nullopt;
}

Key PosixTerminal::next_key(Wait wait) {
    if (restored_) return Key{Key::Kind::end_of_input, 0};
    check_output();
    if (wait == Wait::no) {
        service_signals();
        // Read more only once the decoded keys are used up, so that keys
        // typed ahead wait in the system's queue and not in ours.
        if (auto k = take_decoded()) return *k;
        if (!eof_) pump(0);
        check_output();
        if (auto k = take_decoded()) return *k;
        return eof_ ? Key{Key::Kind::end_of_input, 0} : Key{};
    }
    for (;;) {
        service_signals();
        if (auto k = take_decoded()) return *k;
        if (eof_) return Key{Key::Kind::end_of_input, 0};
        int timeout = -1;
        if (auto d = decoder_.deadline()) {
            std::int64_t left = *d - now_ms();
            timeout = left <= 0                                ? 0
                      : left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                               : static_cast<int>(left);
            // A deadline that has passed and still holds a sequence: give it up.
            if (left <= 0) decoder_.flush();
        }
        pump(timeout);
        check_output();
    }
}

void PosixTerminal::discard_keys() {
    std::size_t seen = 0;
    while (!eof_ && seen < discard_limit) {
        pollfd pf{in_fd_, POLLIN, 0};
        int n = ::poll(&pf, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || (pf.revents & POLLNVAL)) break;
        unsigned char buf[512];
        ssize_t r = ::read(in_fd_, buf, sizeof buf);
        if (r > 0) {
            seen += static_cast<std::size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            if (r == 0 || (errno != EAGAIN)) eof_ = true;
            break;
        }
    }
    decoder_.clear();
}

void PosixTerminal::pause_briefly() {
    timespec left{pause_ms / 1000, (pause_ms % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {}
    service_signals();
}

}  // namespace terminal
