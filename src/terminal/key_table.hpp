// The key data of the terminal decoder: which escape sequences name which
// keys, and which PC key each key gives with each modifier.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/key.hpp"

namespace terminal::key_table {

using keys::Key;

// Modifier bits as terminals number them: the parameter is 1 + these bits.
inline constexpr std::uint8_t mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8;

// Keys a terminal sequence can name, before modifiers.
enum class Base : std::uint8_t {
    up,
    down,
    right,
    left,
    home,
    end,
    pgup,
    pgdn,
    ins,
    del,
    begin,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    tab,
    enter,
    kp_star,
    kp_plus,
    kp_comma,
    kp_minus,
    kp_dot,
    kp_slash,
    kp_equal,
    kp_0,
    kp_1,
    kp_2,
    kp_3,
    kp_4,
    kp_5,
    kp_6,
    kp_7,
    kp_8,
    kp_9,
    ignored,  // recognised and dropped (bracketed-paste markers)
    count
};

// A key together with the modifiers its sequence implies (rxvt's "$" is Shift).
struct Named {
    Base base;
    std::uint8_t mods = 0;
};

// The key a base key gives with a set of modifier bits; Kind::none when it
// gives nothing.
Key resolve(Named k, unsigned mods);

// CSI final byte of a cursor or function key (ESC [ 1 ; 5 D).
std::optional<Named> csi_final(unsigned char f);
// SS3 final byte (ESC O P).
std::optional<Named> ss3_final(unsigned char f);
// Number of ESC [ n ~.
std::optional<Named> tilde_number(unsigned n);
// Final byte of the ESC [ n ~ form and the modifiers it implies ("^" is Ctrl).
std::optional<std::uint8_t> tilde_suffix(unsigned char f);
// Whole sequences outside the grammar above, written without their ESC.
std::optional<Named> literal(std::string_view seq);

// ESC followed by an ASCII byte: the Alt key of that byte; Kind::none when
// the pair is no Alt key.
Key alt_key(unsigned char c);

// Code page 437 code (128..255) of a character, 0 when it has none there.
std::uint8_t cp437_of(char32_t c);

}  // namespace terminal::key_table
