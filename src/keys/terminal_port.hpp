// What the console needs from a terminal: keys in, the screen out. The real
// one is posix_terminal, tests use memory_terminal.
#pragma once

#include "keys/key_source.hpp"
#include "screen/screen.hpp"

namespace keys {

using screen::Screen;

class Terminal : public KeySource {
public:
    virtual ~Terminal() = default;
    // Make the model visible; called before every console operation returns.
    virtual void present(const Screen& s) = 0;
    virtual void bell() = 0;
    // Keyboard and screen are both the interactive terminal.
    virtual bool interactive() const = 0;
    // The short pause of the end-of-run wait.
    virtual void pause_briefly() = 0;
};

}  // namespace keys
