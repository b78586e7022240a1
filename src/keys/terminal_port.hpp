// What the console needs from a terminal. The real one is posix_terminal,
// tests use memory_terminal.
#pragma once

#include "keys/key.hpp"
#include "screen/screen.hpp"

namespace keys {

using screen::Screen;


class Terminal {
public:
    virtual ~Terminal() = default;
    // Make the model visible; called before every console operation returns.
    virtual void present(const Screen& s) = 0;
    // The next decoded key. wait=false never blocks and gives Kind::none when
    // no whole key is ready; wait=true blocks (without spinning) until a key
    // or the end of input.
    virtual Key next_key(bool wait) = 0;
    // Throw away every key typed so far.
    virtual void discard_keys() = 0;
    virtual void bell() = 0;
    // Keyboard and screen are both the interactive terminal.
    virtual bool interactive() const = 0;
    // The short pause of the end-of-run wait.
    virtual void pause_briefly() = 0;
};

}  // namespace keys
