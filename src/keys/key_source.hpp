// Where keys come from: the terminal, the typed-ahead queue over it, or a
// test's script.
#pragma once

#include "keys/key.hpp"

namespace keys {

// Whether a key read waits for a key.
enum class Wait : bool { no, yes };

class KeySource {
public:
    // The next key. Wait::no never blocks and gives Kind::none when no whole
    // key is ready; Wait::yes blocks (without spinning) until a key or the
    // end of input.
    virtual Key next_key(Wait wait) = 0;
    // Throws away every key typed so far.
    virtual void discard_keys() = 0;

protected:
    ~KeySource() = default;
};

}  // namespace keys
