// The keys of an entry as data: each row binds one key, by its character code
// or its scan code, to an editing action and to whether it ends insert mode.
#include "entry/editor_keys.hpp"

#include <array>

namespace entry {

using keys::Key;
namespace scan = keys::scan;

namespace {

using A = EditAction;
constexpr InsertEffect ends_insert = InsertEffect::ends;
constexpr InsertEffect keeps_insert = InsertEffect::keeps;

struct Row {
    Key key;
    EditAction action;
    InsertEffect insert;
};

constexpr Key C(std::uint8_t c) { return Key::ch(c); }
constexpr Key S(std::uint8_t s) { return Key::scan_code(s); }

// The editing keys, each with its control-character twin.
constexpr Row editing_keys[] = {
    {C(13), A::accept, ends_insert},  // Enter, Ctrl-M
    {S(scan::left), A::left, ends_insert},
    {C(29), A::left, ends_insert},  // Ctrl-]
    {S(scan::right), A::right, ends_insert},
    {C(28), A::right, ends_insert},  // Ctrl-backslash
    {S(scan::home), A::home, ends_insert},
    {C(11), A::home, ends_insert},  // Ctrl-K
    {S(scan::end), A::end, ends_insert},
    {C(14), A::end, ends_insert},  // Ctrl-N
    {S(scan::ctrl_left), A::word_left, ends_insert},
    {C(2), A::word_left, ends_insert},  // Ctrl-B
    {S(scan::ctrl_right), A::word_right, ends_insert},
    {C(6), A::word_right, ends_insert},  // Ctrl-F
    {S(scan::ctrl_end), A::erase_to_end, ends_insert},
    {C(5), A::erase_to_end, ends_insert},                       // Ctrl-E
    {C(27), A::erase_line, ends_insert},                        // Esc
    {C(21), A::erase_line, ends_insert},                        // Ctrl-U
    {C(10), A::only_ends_insert, ends_insert},                  // Ctrl-J
    {C(3), A::break_key, ends_insert},                          // Ctrl-C
    {Key{Key::Kind::break_key, 0}, A::break_key, ends_insert},  // Ctrl-Break
    {C(8), A::backspace, keeps_insert},                         // Backspace, Ctrl-H
    {S(scan::del), A::del, keeps_insert},
    {C(9), A::tab, keeps_insert},  // Tab, Ctrl-I
    {S(scan::ins), A::toggle_insert, keeps_insert},
    {C(18), A::toggle_insert, keeps_insert},  // Ctrl-R
    {C(20), A::toggle_labels, keeps_insert},  // Ctrl-T
    // Keys that sound the bell and change nothing.
    {C(30), A::bell, keeps_insert},  // Up as Ctrl-^
    {C(31), A::bell, keeps_insert},  // Down as Ctrl-_
    {C(12), A::bell, keeps_insert},  // Ctrl-Home as Ctrl-L
    {C(7), A::bell, keeps_insert},   // Ctrl-G
    {S(scan::up), A::bell, keeps_insert},
    {S(scan::down), A::bell, keeps_insert},
    {S(scan::pgup), A::bell, keeps_insert},
    {S(scan::pgdn), A::bell, keeps_insert},
    {S(scan::ctrl_home), A::bell, keeps_insert},
    {S(scan::ctrl_pgup), A::bell, keeps_insert},
    {S(scan::ctrl_pgdn), A::bell, keeps_insert},
    {S(scan::shift_tab), A::bell, keeps_insert},
    {S(scan::ctrl_2), A::bell, keeps_insert},
    {S(scan::ctrl_prtsc), A::bell, keeps_insert},
};

// Control characters that are typed into the line and shown as their glyphs.
constexpr std::uint8_t control_characters[] = {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26};

// Scan-code ranges that sound the bell: Alt with a letter, the shifted,
// Ctrl and Alt function keys, Alt with a digit, "-" or "=".
struct Range {
    std::uint8_t first, last;
};
constexpr Range bell_scan_ranges[] = {
    {16, 25},                            // Alt-Q .. Alt-P
    {30, 38},                            // Alt-A .. Alt-L
    {44, 50},                            // Alt-Z .. Alt-M
    {scan::shift_f1, scan::alt_f1 + 9},  // Shift, Ctrl, Alt with F1..F10
    {scan::alt_1, 131},                  // Alt with 1..0, "-", "="
    {scan::shift_f11, scan::alt_f12},    // Shift, Ctrl, Alt with F11, F12
};
// F1..F10, F11, F12 alone do nothing: they stay `unbound`, as does every key
// not named here.

struct Tables {
    std::array<EditBinding, 256> by_char{};
    std::array<EditBinding, 256> by_scan{};
    EditBinding break_key{};
};

constexpr Tables make_tables() {
    Tables t;
    for (int c = 32; c <= 126; ++c) t.by_char[c] = {A::character, keeps_insert};
    for (int c = 128; c <= 255; ++c) t.by_char[c] = {A::character, keeps_insert};
    for (std::uint8_t c : control_characters) t.by_char[c] = {A::character, keeps_insert};
    for (const Range& r : bell_scan_ranges)
        for (int s = r.first; s <= r.last; ++s) t.by_scan[s] = {A::bell, keeps_insert};
    for (const Row& row : editing_keys) {
        EditBinding b{row.action, row.insert};
        switch (row.key.kind) {
            case Key::Kind::character: t.by_char[row.key.code] = b; break;
            case Key::Kind::scan: t.by_scan[row.key.code] = b; break;
            case Key::Kind::break_key: t.break_key = b; break;
            case Key::Kind::none:
            case Key::Kind::end_of_input: break;  // no row binds them
        }
    }
    return t;
}

constexpr Tables tables = make_tables();

}  // namespace

EditBinding edit_binding(Key k) {
    switch (k.kind) {
        case Key::Kind::character: return tables.by_char[k.code];
        case Key::Kind::scan: return tables.by_scan[k.code];
        case Key::Kind::break_key: return tables.break_key;
        case Key::Kind::none:
        case Key::Kind::end_of_input: break;
    }
    return {};  // no key, no meaning
}

}  // namespace entry
