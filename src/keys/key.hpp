// A key as the console sees it, after the terminal backend decoded it.
#pragma once

#include <cstdint>

namespace keys {

struct Key {
    enum class Kind : std::uint8_t {
        none,          // nothing waiting (non-blocking read)
        character,     // code: the character, 1..255 (Enter 13, Esc 27, Backspace 8, Tab 9, ^A..^Z 1..26), 0 never
        scan,          // code: PC scan code of a key without a character (F1 = 59, Left = 75, ...)
        break_key,     // Ctrl-Break, where the terminal can deliver it
        end_of_input,  // the keyboard stream has ended
    };
    Kind kind = Kind::none;
    std::uint8_t code = 0;

    static constexpr Key ch(std::uint8_t c) { return {Kind::character, c}; }
    static constexpr Key scan_code(std::uint8_t s) { return {Kind::scan, s}; }
    friend bool operator==(Key, Key) = default;
};

// PC scan codes the console and the line editor use.
namespace scan {
inline constexpr std::uint8_t ctrl_2 = 3, shift_tab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgup = 73, left = 75,
                              right = 77, end = 79, down = 80, pgdn = 81, ins = 82, del = 83, shift_f1 = 84,
                              ctrl_f1 = 94, alt_f1 = 104, ctrl_prtsc = 114, ctrl_left = 115, ctrl_right = 116,
                              ctrl_end = 117, ctrl_pgdn = 118, ctrl_home = 119, alt_1 = 120, ctrl_pgup = 132, f11 = 133,
                              f12 = 134, shift_f11 = 135, shift_f12 = 136, ctrl_f11 = 137, ctrl_f12 = 138,
                              alt_f11 = 139, alt_f12 = 140;
}

// Scan codes that read_key passes on as code 0 + scan code; others are dropped.
constexpr bool read_key_passes(std::uint8_t s) {
    return s == 3 || s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
           (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 || (s >= 79 && s <= 140);
}

}  // namespace keys
