// The typed-ahead queue of the run: keys come from a source, and a key read
// but not used (the one that ends a typed-ahead group) is unread, to come
// first on the next read.
#pragma once

#include <deque>

#include "keys/key_source.hpp"

namespace keys {

class KeyQueue final : public KeySource {
public:
    explicit KeyQueue(KeySource& from) : from_(from) {}

    Key next_key(Wait wait) override {
        if (unread_.empty()) return from_.next_key(wait);
        const Key k = unread_.front();
        unread_.pop_front();
        return k;
    }
    void unread(Key k) { unread_.push_front(k); }
    void discard_keys() override {
        unread_.clear();
        from_.discard_keys();
    }

private:
    KeySource& from_;
    std::deque<Key> unread_;
};

}  // namespace keys
