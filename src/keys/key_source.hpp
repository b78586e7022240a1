// Where the line editor takes its keys from. The console's key queue is one;
// tests script their own.
#pragma once

#include "keys/key.hpp"

namespace keys {

class KeySource {
public:
    // The next key. wait=false never blocks and gives Kind::none when no key
    // is ready; wait=true blocks until a key or the end of input.
    virtual Key take_key(bool wait) = 0;
    // k comes back first on the next take_key.
    virtual void push_back_key(Key k) = 0;

protected:
    ~KeySource() = default;
};

}  // namespace keys
