// The key queue of the run: keys come from the terminal, and a key taken but
// not used (the one that ends a typed-ahead group) goes back to its front.
#pragma once

#include <deque>

#include "keys/key_source.hpp"
#include "keys/terminal_port.hpp"

namespace console {

using keys::Key;
using keys::KeySource;
using keys::Terminal;


class KeyQueue final : public KeySource {
public:
    explicit KeyQueue(Terminal& t) : term_(t) {}

    Key take_key(bool wait) override {
        if (lookahead_.empty()) return term_.next_key(wait);
        const Key k = lookahead_.front();
        lookahead_.pop_front();
        return k;
    }
    void push_back_key(Key k) override { lookahead_.push_front(k); }
    // Every key typed so far goes.
    void discard() {
        lookahead_.clear();
        term_.discard_keys();
    }

private:
    Terminal& term_;
    std::deque<Key> lookahead_;
};

}  // namespace console
