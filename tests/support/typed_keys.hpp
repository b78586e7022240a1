// Keys as a test types them: the named keys, and a list built from texts
// and keys in the order typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keys/key.hpp"

namespace test_support {

using keys::Key;

// Keeping the low five bits makes letter case irrelevant: ctrl('C') and ctrl('c') both give code
// 3.
constexpr Key ctrl(char c) { return Key::ch(static_cast<std::uint8_t>(c & 0x1F)); }

// The last few are character keys, not scan codes, so enter holds the same code as ctrl('M'), 13.
inline constexpr Key left = Key::scan_code(keys::scan::left), right = Key::scan_code(keys::scan::right),
                     home = Key::scan_code(keys::scan::home), end = Key::scan_code(keys::scan::end),
                     ins = Key::scan_code(keys::scan::ins), del = Key::scan_code(keys::scan::del),
                     ctrl_left = Key::scan_code(keys::scan::ctrl_left),
                     ctrl_right = Key::scan_code(keys::scan::ctrl_right),
                     ctrl_end = Key::scan_code(keys::scan::ctrl_end), enter = Key::ch(13), esc = Key::ch(27),
                     backspace = Key::ch(8), tab = Key::ch(9), ctrl_break = Key{Key::Kind::break_key, 0};

struct Keys {
    std::vector<Key> list;
    Keys() = default;
    // The comma fold calls add from left to right, with each argument's type choosing the
    // overload, so Keys("12", esc, left) lists four keys in typed order.
    template <class... A>
    explicit Keys(A... a) {
        (add(a), ...);
    }
    // Stops at the first NUL; the cast keeps bytes above 127 from turning negative where char is
    // signed.
    void add(const char* s) {
        for (; *s; ++s) list.push_back(Key::ch(static_cast<std::uint8_t>(*s)));
    }
    // Goes by length, so an embedded NUL becomes a key with code 0.
    void add(const std::string& s) {
        for (char c : s) list.push_back(Key::ch(static_cast<std::uint8_t>(c)));
    }
    void add(Key k) { list.push_back(k); }
    void add(const Keys& k) { list.insert(list.end(), k.list.begin(), k.list.end()); }
};

}  // namespace test_support
