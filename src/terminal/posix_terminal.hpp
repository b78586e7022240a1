// The real terminal: termios raw mode, poll for keys, the renderer for output.
// With the keyboard redirected no terminal mode is touched: keys come from
// the byte stream; a closed keyboard is an input that has ended. With only
// the screen redirected the keyboard is still taken, and frames still go to
// the output. Output that stalls is waited for; output that fails for good
// ends the run (OutputFailed).
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "keys/terminal_port.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/renderer.hpp"
#include "terminal/terminal_caps.hpp"

namespace terminal {

using keys::Key;
using keys::Terminal;
using keys::Wait;
using screen::Screen;

// The screen cannot be written any more (EPIPE, EIO, EBADF, ...): the run
// cannot go on with the keyboard taken and nothing shown. what() says why,
// in one line.
class OutputFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PosixTerminal : public Terminal {
public:
    // Takes the terminal: raw mode when the keyboard is a terminal, the
    // signal handlers that give it back, the cursor hidden.
    explicit PosixTerminal(int in_fd = 0, int out_fd = 1);
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    void present(const Screen& s) override;
    Key next_key(Wait wait) override;
    void discard_keys() override;
    void bell() override;
    bool interactive() const override { return interactive_; }
    void pause_briefly() override;

    // Gives the terminal back: colours reset, cursor shown in the default
    // shape where the model has it (on a terminal too small for the view,
    // below what is left of the last screen), the saved modes restored, the
    // signal actions as they were. Safe to call more than once; never throws.
    void restore();

private:
    void take_modes();
    void service_signals();
    void draw();
    TermSize size() const;
    // Writes all of it, waiting for room as long as it takes; false once
    // the output has failed.
    bool write_out(const char* p, std::size_t n);
    // Throws OutputFailed once the output has failed.
    void check_output() const;
    // Waits up to timeout_ms (-1: no limit) and reads what has come.
    void pump(int timeout_ms);
    void feed(unsigned char* p, std::size_t n);
    std::optional<Key> take_decoded();

    int in_fd_;
    int out_fd_;
    bool utf8_;  // the locale's character set, for glyphs and for keys
    TerminalCaps caps_;
    std::string restore_bytes_;
    bool in_tty_ = false;
    bool out_tty_ = false;
    bool interactive_ = false;
    bool have_modes_ = false;
    termios saved_{};
    termios raw_{};
    int wake_[2] = {-1, -1};
    bool restored_ = false;
    int output_error_ = 0;  // errno of the write that failed for good
    bool eof_ = false;
    bool last_was_cr_ = false;
    bool redraw_ = false;
    bool have_model_ = false;
    Screen model_;
    Renderer renderer_;
    KeyDecoder decoder_;
    std::string frame_;
    std::string handler_place_;  // the cursor place the signal handlers have
};

}  // namespace terminal
