// Random bytes at random times into the key decoder, each chunk once as one
// read and once a byte per read. Checks, for both: every key is a valid one,
// the held sequence stays bounded, nothing waits past its deadline, no key
// appears without bytes behind it, and after a pause typed text comes out as
// typed whatever came before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "terminal/key_decoder.hpp"

using keys::Key;
using terminal::KeyDecoder;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool valid(Key k) {
    switch (k.kind) {
        case Key::Kind::character:
        case Key::Kind::scan: return k.code != 0;
        default: return false;
    }
}

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t take() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const bool utf8 = in.take() & 1;
    KeyDecoder whole(utf8);  // gets each chunk in one read
    KeyDecoder bytes(utf8);  // gets the same chunk a byte at a time
    std::int64_t now = 0;
    std::size_t fed_since_empty = 0;

    auto take_keys = [&] {
        for (KeyDecoder* d : {&whole, &bytes}) {
            while (std::optional<Key> k = d->next(now)) check(valid(*k));
            check(d->queued() == 0);
            // Whatever is still held is waiting for a deadline still to come.
            check(d->pending() == d->deadline().has_value());
            if (d->pending()) check(*d->deadline() > now);
        }
        fed_since_empty = whole.held_bytes();
    };

    // Once the timeout has passed, a read of plain text gives its keys.
    auto probe = [&] {
        static constexpr unsigned char text[] = {'q', '1', '\r'};
        take_keys();
        now += terminal::key_sequence_timeout_ms;
        take_keys();
        for (KeyDecoder* d : {&whole, &bytes}) {
            check(!d->pending());
            d->feed(text, sizeof text, now);
            for (unsigned char c : text) check(d->next(now) == Key::ch(c));
            check(d->queued() == 0 && !d->pending());
        }
        fed_since_empty = 0;
    };

    while (in.n > 0) {
        const std::uint8_t op = in.take();
        switch (op % 4) {
            case 0:
            case 1: {  // a read of up to 16 bytes
                std::size_t len = std::min<std::size_t>(op / 16 + 1, in.n);
                whole.feed(in.p, len, now);
                bytes.feed(in.p, 0, now);  // an empty read still lets a timeout pass
                for (std::size_t i = 0; i < len; ++i) bytes.feed(in.p + i, 1, now);
                in.p += len;
                in.n -= len;
                fed_since_empty += len;
                check(whole.queued() <= fed_since_empty);
                break;
            }
            case 2:  // time passes; sometimes far past any deadline
                now += (op & 4) ? std::int64_t(in.take()) * 100 : in.take() % 64;
                break;
            case 3:
                if (op & 4) {
                    take_keys();
                } else if (op & 32) {
                    probe();
                } else if (op & 8) {
                    whole.flush();
                    bytes.flush();
                    check(!whole.pending());
                } else if (op & 16) {
                    whole.clear();
                    bytes.clear();
                    check(!whole.pending() && whole.queued() == 0 && whole.held_bytes() == 0);
                    fed_since_empty = 0;
                }
                break;
        }
        check(whole.held_bytes() <= terminal::key_sequence_max);
        check(bytes.held_bytes() <= terminal::key_sequence_max);
    }

    probe();
    return 0;
}
