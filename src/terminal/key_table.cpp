#include "terminal/key_table.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "terminal/cp437.hpp"

namespace terminal::key_table {

using keys::Key;
namespace scan = keys::scan;

namespace {

constexpr Key S(std::uint8_t s) { return Key::scan_code(s); }
constexpr Key C(std::uint8_t c) { return Key::ch(c); }

// What a PC keyboard gives for a key alone and with each modifier. A key
// that is only shifted gives its plain code there for the cursor block, as on
// the PC. Codes above 140 are the PC's own for combinations that the console
// drops (Ctrl-Up 141, Alt-Home 151, ...).
struct Variants {
    Key plain, shift, ctrl, alt;
};

constexpr Variants fkey(std::uint8_t i) {  // F1..F10, i from 0
    return {S(std::uint8_t(scan::f1 + i)), S(std::uint8_t(scan::shift_f1 + i)), S(std::uint8_t(scan::ctrl_f1 + i)),
            S(std::uint8_t(scan::alt_f1 + i))};
}
constexpr Variants same(Key k) { return {k, k, k, k}; }

constexpr std::array<Variants, std::size_t(Base::count)> variants = {{
    /* up     */ {S(scan::up), S(scan::up), S(141), S(152)},
    /* down   */ {S(scan::down), S(scan::down), S(145), S(160)},
    /* right  */ {S(scan::right), S(scan::right), S(scan::ctrl_right), S(157)},
    /* left   */ {S(scan::left), S(scan::left), S(scan::ctrl_left), S(155)},
    /* home   */ {S(scan::home), S(scan::home), S(scan::ctrl_home), S(151)},
    /* end    */ {S(scan::end), S(scan::end), S(scan::ctrl_end), S(159)},
    /* pgup   */ {S(scan::pgup), S(scan::pgup), S(scan::ctrl_pgup), S(153)},
    /* pgdn   */ {S(scan::pgdn), S(scan::pgdn), S(scan::ctrl_pgdn), S(161)},
    /* ins    */ {S(scan::ins), S(scan::ins), S(146), S(162)},
    /* del    */ {S(scan::del), S(scan::del), S(147), S(163)},
    /* begin  */ {S(76), S(76), S(143), S(76)},  // keypad 5
    fkey(0),
    fkey(1),
    fkey(2),
    fkey(3),
    fkey(4),
    fkey(5),
    fkey(6),
    fkey(7),
    fkey(8),
    fkey(9),
    /* f11    */ {S(scan::f11), S(scan::shift_f11), S(scan::ctrl_f11), S(scan::alt_f11)},
    /* f12    */ {S(scan::f12), S(scan::shift_f12), S(scan::ctrl_f12), S(scan::alt_f12)},
    /* tab    */ {C(9), S(scan::shift_tab), S(148), S(165)},
    /* enter  */ {C(13), C(13), C(10), S(166)},  // Ctrl-Enter is Ctrl-J on the PC
    same(C('*')),
    same(C('+')),
    same(C(',')),
    same(C('-')),
    same(C('.')),
    same(C('/')),
    same(C('=')),
    same(C('0')),
    same(C('1')),
    same(C('2')),
    same(C('3')),
    same(C('4')),
    same(C('5')),
    same(C('6')),
    same(C('7')),
    same(C('8')),
    same(C('9')),
    /* ignored */ same(Key{}),
}};

// Which variant a set of modifier bits picks: Alt (or Meta) before Ctrl
// before Shift, as the PC keyboard ranks them.
enum class Pick : std::uint8_t { plain, shift, ctrl, alt };
constexpr std::array<Pick, 16> pick_of_mods = {
    Pick::plain, Pick::shift, Pick::alt, Pick::alt,  // -, S, A, SA
    Pick::ctrl,  Pick::ctrl,  Pick::alt, Pick::alt,  // C, SC, AC, SAC
    Pick::alt,   Pick::alt,   Pick::alt, Pick::alt,  // Meta with any of them
    Pick::alt,   Pick::alt,   Pick::alt, Pick::alt,
};

template <class Entry, class K>
auto find(const Entry& table, K k) -> std::optional<Named> {
    auto it = std::find_if(std::begin(table), std::end(table), [&](const auto& e) { return e.key == k; });
    if (it == std::end(table)) return std::nullopt;
    return it->named;
}

struct ByteEntry {
    unsigned char key;
    Named named;
};
struct NumberEntry {
    unsigned key;
    Named named;
};
struct TextEntry {
    std::string_view key;
    Named named;
};

// ESC [ ... final (xterm, with ESC [ 1 ; m final for modifiers; rxvt's
// lower-case Shift-arrows).
constexpr ByteEntry csi_finals[] = {
    {'A', {Base::up}},
    {'B', {Base::down}},
    {'C', {Base::right}},
    {'D', {Base::left}},
    {'E', {Base::begin}},
    {'G', {Base::begin}},
    {'F', {Base::end}},
    {'H', {Base::home}},
    {'P', {Base::f1}},
    {'Q', {Base::f2}},
    {'R', {Base::f3}},
    {'S', {Base::f4}},
    {'Z', {Base::tab, mod_shift}},
    {'a', {Base::up, mod_shift}},
    {'b', {Base::down, mod_shift}},
    {'c', {Base::right, mod_shift}},
    {'d', {Base::left, mod_shift}},
};

// ESC O final (application cursor and keypad modes; rxvt's Ctrl-arrows).
constexpr ByteEntry ss3_finals[] = {
    {'A', {Base::up}},
    {'B', {Base::down}},
    {'C', {Base::right}},
    {'D', {Base::left}},
    {'E', {Base::begin}},
    {'F', {Base::end}},
    {'H', {Base::home}},
    {'P', {Base::f1}},
    {'Q', {Base::f2}},
    {'R', {Base::f3}},
    {'S', {Base::f4}},
    {'a', {Base::up, mod_ctrl}},
    {'b', {Base::down, mod_ctrl}},
    {'c', {Base::right, mod_ctrl}},
    {'d', {Base::left, mod_ctrl}},
    {'I', {Base::tab}},
    {'M', {Base::enter}},
    {'X', {Base::kp_equal}},
    {'j', {Base::kp_star}},
    {'k', {Base::kp_plus}},
    {'l', {Base::kp_comma}},
    {'m', {Base::kp_minus}},
    {'n', {Base::kp_dot}},
    {'o', {Base::kp_slash}},
    {'p', {Base::kp_0}},
    {'q', {Base::kp_1}},
    {'r', {Base::kp_2}},
    {'s', {Base::kp_3}},
    {'t', {Base::kp_4}},
    {'u', {Base::kp_5}},
    {'v', {Base::kp_6}},
    {'w', {Base::kp_7}},
    {'x', {Base::kp_8}},
    {'y', {Base::kp_9}},
};

// ESC [ n ~ (VT220 editing keys and function keys; 25..34 are F13..F20,
// which rxvt and the Linux console send for Shift-F3..F10).
constexpr NumberEntry tilde_numbers[] = {
    {1, {Base::home}},
    {2, {Base::ins}},
    {3, {Base::del}},
    {4, {Base::end}},
    {5, {Base::pgup}},
    {6, {Base::pgdn}},
    {7, {Base::home}},
    {8, {Base::end}},
    {11, {Base::f1}},
    {12, {Base::f2}},
    {13, {Base::f3}},
    {14, {Base::f4}},
    {15, {Base::f5}},
    {17, {Base::f6}},
    {18, {Base::f7}},
    {19, {Base::f8}},
    {20, {Base::f9}},
    {21, {Base::f10}},
    {23, {Base::f11}},
    {24, {Base::f12}},
    {25, {Base::f3, mod_shift}},
    {26, {Base::f4, mod_shift}},
    {28, {Base::f5, mod_shift}},
    {29, {Base::f6, mod_shift}},
    {31, {Base::f7, mod_shift}},
    {32, {Base::f8, mod_shift}},
    {33, {Base::f9, mod_shift}},
    {34, {Base::f10, mod_shift}},
    {200, {Base::ignored}},
    {201, {Base::ignored}},  // bracketed paste start and end
};

// Final byte of ESC [ n ~ and rxvt's variants of it.
constexpr struct {
    unsigned char key;
    std::uint8_t mods;
} tilde_suffixes[] = {
    {'~', 0},
    {'$', mod_shift},
    {'^', mod_ctrl},
    {'@', mod_ctrl | mod_shift},
};

// Linux console F1..F5.
constexpr TextEntry literals[] = {
    {"[[A", {Base::f1}}, {"[[B", {Base::f2}}, {"[[C", {Base::f3}}, {"[[D", {Base::f4}}, {"[[E", {Base::f5}},
};

// ESC + byte: the Alt key of the PC key that types it (US layout; a shifted
// sign gives its unshifted key's code, as Alt-Shift does on the PC).
constexpr std::array<Key, 128> make_alt_keys() {
    std::array<Key, 128> t{};
    auto row = [&t](std::string_view keys, std::uint8_t first) {
        for (std::size_t i = 0; i < keys.size(); ++i) t[std::size_t(keys[i])] = S(std::uint8_t(first + i));
    };
    row("qwertyuiop[]", 16);
    row("QWERTYUIOP{}", 16);
    row("asdfghjkl;'`", 30);
    row("ASDFGHJKL:\"~", 30);
    row("\\zxcvbnm,./", 43);
    row("|ZXCVBNM<>?", 43);
    row("1234567890-=", scan::alt_1);
    row("!@#$%^&*()_+", scan::alt_1);
    t[' '] = C(' ');  // Alt-Space types a blank on the PC
    t[0x7F] = S(14);  // Alt-Backspace
    t[0x08] = S(14);
    t['\r'] = S(28);   // Alt-Enter
    t['\t'] = S(165);  // Alt-Tab
    return t;
}
constexpr std::array<Key, 128> alt_keys = make_alt_keys();

// Characters that share a glyph with one of code page 437's own.
constexpr struct {
    char32_t c;
    std::uint8_t code;
} cp437_aliases[] = {
    {0x03B2, 225},  // Greek beta, drawn as sharp s
    {0x03BC, 230},  // Greek mu, the micro sign
    {0x2126, 234},  // ohm sign
    {0x2208, 238},  // element of, drawn as epsilon
};

}  // namespace

Key resolve(Named k, unsigned mods) {
    if (k.base >= Base::count || mods > 15) return {};
    const Variants& v = variants[std::size_t(k.base)];
    switch (pick_of_mods[(mods | k.mods) & 15]) {
        case Pick::plain: return v.plain;
        case Pick::shift: return v.shift;
        case Pick::ctrl: return v.ctrl;
        case Pick::alt: return v.alt;
    }
    return {};
}

std::optional<Named> csi_final(unsigned char f) { return find(csi_finals, f); }
std::optional<Named> ss3_final(unsigned char f) { return find(ss3_finals, f); }
std::optional<Named> tilde_number(unsigned n) { return find(tilde_numbers, n); }
std::optional<Named> literal(std::string_view seq) { return find(literals, seq); }

std::optional<std::uint8_t> tilde_suffix(unsigned char f) {
    for (const auto& e : tilde_suffixes)
        if (e.key == f) return e.mods;
    return std::nullopt;
}

Key alt_key(unsigned char c) { return c < alt_keys.size() ? alt_keys[c] : Key{}; }

std::uint8_t cp437_of(char32_t c) {
    for (unsigned code = 128; code < 256; ++code)
        if (cp437_unicode(static_cast<std::uint8_t>(code)) == c) return static_cast<std::uint8_t>(code);
    for (const auto& a : cp437_aliases)
        if (a.c == c) return a.code;
    return 0;
}

}  // namespace terminal::key_table
