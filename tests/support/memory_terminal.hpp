// An in-memory terminal for tests: keys are scripted, frames are counted.
#pragma once

#include <deque>
#include <string_view>

#include "keys/terminal_port.hpp"

namespace test_support {

using keys::Key;
using keys::Wait;
using screen::Screen;

// Stands in for a real terminal by feeding queued keys to the code under test and keeping the last
// frame drawn, with counts of frames and bells for the test to read.
class MemoryTerminal : public keys::Terminal {
public:
    void present(const Screen& s) override {
        ++frames;
        last = s;
    }
    Key next_key(Wait wait) override {
        // A script that has run out gives end of input to a caller that would wait, so a test does
        // not hang for want of a key.
        if (keys.empty()) return wait == Wait::yes ? Key{Key::Kind::end_of_input, 0} : Key{};
        Key k = keys.front();
        keys.pop_front();
        return k;
    }
    void discard_keys() override { keys.clear(); }
    void bell() override { ++bells; }
    bool interactive() const override { return is_interactive; }
    void pause_briefly() override {}

    void type(std::string_view text) {
        for (char c : text) keys.push_back(Key::ch(static_cast<std::uint8_t>(c)));
    }
    void press(Key k) { keys.push_back(k); }

    std::deque<Key> keys;
    Screen last;
    int frames = 0;
    int bells = 0;
    bool is_interactive = true;
};

}  // namespace test_support
