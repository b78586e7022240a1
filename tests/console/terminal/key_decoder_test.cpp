// Terminal bytes to keys: the sequences of the common terminals, the Esc
// timeout, split reads, UTF-8 and recovery from garbage.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/cp437.hpp"
#include "console/terminal/key_decoder.hpp"

namespace console {
void PrintTo(Key k, std::ostream* os) {
    switch (k.kind) {
        case Key::Kind::character: *os << "ch(" << int(k.code) << ")"; return;
        case Key::Kind::scan: *os << "scan(" << int(k.code) << ")"; return;
        default: *os << "kind " << int(k.kind) << " code " << int(k.code); return;
    }
}
}  // namespace console

using namespace console;
using namespace std::string_literals;

namespace {

constexpr Key S(int s) { return Key::scan_code(std::uint8_t(s)); }
constexpr Key C(int c) { return Key::ch(std::uint8_t(c)); }
const Key esc = C(27);

void feed(KeyDecoder& d, std::string_view bytes, std::int64_t now) {
    d.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), now);
}

std::vector<Key> drain(KeyDecoder& d, std::int64_t now) {
    std::vector<Key> keys;
    while (std::optional<Key> k = d.next(now)) keys.push_back(*k);
    return keys;
}

// All bytes arrive in one read at time 0; whatever is left incomplete then
// times out.
std::vector<Key> decode(std::string_view bytes, bool utf8 = true) {
    KeyDecoder d(utf8);
    feed(d, bytes, 0);
    std::vector<Key> keys = drain(d, 0);
    for (Key k : drain(d, key_sequence_timeout_ms)) keys.push_back(k);
    EXPECT_FALSE(d.pending());
    return keys;
}

std::string shown(std::string_view bytes) {
    std::string s;
    for (unsigned char b : bytes) {
        if (b == 0x1B) s += "ESC ";
        else if (b < 0x20 || b >= 0x7F) s += "\\x" + std::to_string(b) + " ";
        else s += char(b);
    }
    return s;
}

struct Case {
    std::string bytes;
    std::vector<Key> keys;
    bool utf8 = true;
};

const std::string E = "\x1b";
const std::string long_params(100, '1');

const Case cases[] = {
    // Plain bytes.
    {"a", {C('a')}},
    {"\x7f", {C(8)}},  // what most terminals send for Backspace
    {"\x08", {C(8)}},
    {"\r\n\t\x03", {C(13), C(10), C(9), C(3)}},
    {"\x1c\x1d\x1e\x1f", {C(28), C(29), C(30), C(31)}},
    {"\0"s, {S(3)}},  // Ctrl-Space / Ctrl-2
    // xterm cursor and function keys, normal and application mode.
    {E + "[A" + E + "[B" + E + "[C" + E + "[D", {S(72), S(80), S(77), S(75)}},
    {E + "[H" + E + "[F" + E + "OH" + E + "OF", {S(71), S(79), S(71), S(79)}},
    {E + "OA" + E + "OD", {S(72), S(75)}},
    {E + "OP" + E + "OQ" + E + "OR" + E + "OS", {S(59), S(60), S(61), S(62)}},
    {E + "[15~" + E + "[17~" + E + "[21~" + E + "[23~" + E + "[24~", {S(63), S(64), S(68), S(133), S(134)}},
    // Modifier parameters.
    {E + "[1;5D" + E + "[1;5C" + E + "[1;5H" + E + "[1;5F", {S(115), S(116), S(119), S(117)}},
    {E + "[5;5~" + E + "[6;5~", {S(132), S(118)}},
    {E + "[1;2P" + E + "[15;2~" + E + "[21;5~" + E + "[1;3P", {S(84), S(88), S(103), S(104)}},
    {E + "[23;2~" + E + "[24;2~" + E + "[23;5~" + E + "[24;5~" + E + "[23;3~" + E + "[24;3~",
     {S(135), S(136), S(137), S(138), S(139), S(140)}},
    {E + "[1;6P" + E + "[1;7P" + E + "[1;9P", {S(94), S(104), S(104)}},  // Alt over Ctrl over Shift
    {E + "[1;5A" + E + "[1;5B" + E + "[3;5~" + E + "[1;3H", {S(141), S(145), S(147), S(151)}},
    {E + "[1;2D" + E + "[1;2A" + E + "[2;2~", {S(75), S(72), S(82)}},  // Shift alone changes no cursor key
    {E + "O5P" + E + "O2S" + E + "[5A", {S(94), S(87), S(141)}},        // older modifier forms
    {E + "[;5D", {S(115)}},
    // VT220 editing keys and function keys.
    {E + "[2~" + E + "[3~" + E + "[1~" + E + "[7~", {S(82), S(83), S(71), S(71)}},
    {E + "[4~" + E + "[8~" + E + "[5~" + E + "[6~", {S(79), S(79), S(73), S(81)}},
    {E + "[11~" + E + "[12~" + E + "[13~" + E + "[14~", {S(59), S(60), S(61), S(62)}},
    // rxvt.
    {E + "[2^" + E + "[7^" + E + "[8^" + E + "[5^" + E + "[6^", {S(146), S(119), S(117), S(132), S(118)}},
    {E + "Od" + E + "Oc" + E + "Oa" + E + "[a" + E + "[d", {S(115), S(116), S(141), S(72), S(75)}},
    {E + "[11^" + E + "[23$" + E + "[24^" + E + "[11@" + E + "[3$", {S(94), S(135), S(138), S(94), S(83)}},
    {E + "[25~" + E + "[26~" + E + "[28~" + E + "[34~", {S(86), S(87), S(88), S(93)}},
    // Linux console.
    {E + "[[A" + E + "[[B" + E + "[[C" + E + "[[D" + E + "[[E", {S(59), S(60), S(61), S(62), S(63)}},
    // Shift-Tab, keypad in application mode.
    {E + "[Z" + E + "[1;5Z", {S(15), S(148)}},
    {E + "OM" + E + "Op" + E + "Oy" + E + "Ok" + E + "On", {C(13), C('0'), C('9'), C('+'), C('.')}},
    // Alt as a leading ESC.
    {E + E + "[A" + E + E + "OP" + E + E + "[5~", {S(152), S(104), S(153)}},
    {E + "q" + E + "p" + E + "A" + E + "l" + E + "z" + E + "M", {S(16), S(25), S(30), S(38), S(44), S(50)}},
    {E + "1" + E + "0" + E + "-" + E + "=" + E + "!", {S(120), S(129), S(130), S(131), S(120)}},
    {E + E + "a", {esc, S(30)}},
    {E + "\x01" + E + "\x7f", {esc, C(1), S(14)}},  // a control byte after ESC is no Alt key, except Backspace
    {E + "\xc3\xa9", {esc, C(130)}},
    // Bracketed paste: the markers go, the text stays.
    {E + "[200~hi" + E + "[201~", {C('h'), C('i')}},
    // Unknown but well-formed sequences vanish whole.
    {E + "[99~x" + E + "[1;5Xy" + E + "Ozz", {C('x'), C('y'), C('z')}},
    {E + "[?1;2cx" + E + "[<0;10;5My" + E + "[1;99Az" + E + "[27;5;9~!", {C('x'), C('y'), C('z'), C('!')}},
    {E + "[1 qx" + E + "[1:2Ay", {C('x'), C('y')}},
    // Broken sequences give up at the byte that breaks them.
    {E + "[12\x01" + E + "[1;5" + E + "[A", {C(1), S(72)}},
    {E + "[" + long_params + "~x", {C('x')}},
    {E + "[" + long_params + "\ry", {C(13), C('y')}},
    {E + "O" + long_params + "Px", {C('x')}},
    {E + "[[\rx", {C(13), C('x')}},
    // Cut off by the timeout.
    {E, {esc}},
    {E + E, {esc, esc}},
    {E + "[", {S(26)}},  // Alt-[
    {E + "O", {S(24)}},  // Alt-O
    {E + "[1;", {}},
    {E + E + "[", {esc, S(26)}},
    // UTF-8 to code page 437.
    {"\xc3\xa9\xc3\x87\xe2\x96\x91\xc2\xa0", {C(130), C(128), C(176), C(255)}},
    {"\xce\xb2\xce\xbc", {C(225), C(230)}},  // look-alikes of the Greek letters
    {"\xe2\x82\xac" "a\xf0\x9f\x98\x80" "b\xc2\x85" "c", {C('a'), C('b'), C('c')}},  // no code there
    {"\xc3" "a\x80" "b\xc0\xaf" "c\xed\xa0\x80" "d\xf4\x90\x80\x80" "e", {C('a'), C('b'), C('c'), C('d'), C('e')}},
    {"\xe2\x96", {}},
    {"\xe2\x96" + E + "[A", {S(72)}},
    // Without UTF-8 the high bytes are the characters.
    {"\xe9\x82\xff", {C(0xE9), C(0x82), C(0xFF)}, false},
};

TEST(KeyDecoder, DecodesTerminalBytes) {
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.bytes) + (c.utf8 ? "" : " (8-bit)"));
        EXPECT_EQ(decode(c.bytes, c.utf8), c.keys);
    }
}

// Every sequence above, fed one byte per read, gives the same keys.
TEST(KeyDecoder, ByteByByteReadsGiveTheSameKeys) {
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.bytes));
        KeyDecoder d(c.utf8);
        std::vector<Key> keys;
        std::int64_t t = 0;
        for (char b : c.bytes) {
            feed(d, std::string_view(&b, 1), t);
            for (Key k : drain(d, t)) keys.push_back(k);
            t += key_sequence_timeout_ms - 1;
        }
        for (Key k : drain(d, t + key_sequence_timeout_ms)) keys.push_back(k);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(KeyDecoder, LoneEscTimesOutExactlyAtItsDeadline) {
    KeyDecoder d;
    EXPECT_FALSE(d.deadline());
    feed(d, E, 1000);
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.deadline(), 1000 + key_sequence_timeout_ms);
    EXPECT_EQ(d.next(1000 + key_sequence_timeout_ms - 1), std::nullopt);
    EXPECT_EQ(d.next(1000 + key_sequence_timeout_ms), esc);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, ByteJustInsideTheTimeoutJoinsTheEsc) {
    KeyDecoder inside, outside;
    feed(inside, E, 0);
    feed(inside, "a", key_sequence_timeout_ms - 1);
    EXPECT_EQ(drain(inside, key_sequence_timeout_ms - 1), std::vector<Key>{S(30)});

    // The byte comes late even though nobody asked for a key in between.
    feed(outside, E, 0);
    feed(outside, "a", key_sequence_timeout_ms);
    EXPECT_EQ(drain(outside, key_sequence_timeout_ms), (std::vector<Key>{esc, C('a')}));
}

TEST(KeyDecoder, LoneEscThenALetterLater) {
    KeyDecoder d;
    feed(d, E, 0);
    EXPECT_EQ(drain(d, 10), std::vector<Key>{});
    EXPECT_EQ(drain(d, 200), std::vector<Key>{esc});
    feed(d, "a", 300);
    EXPECT_EQ(drain(d, 300), std::vector<Key>{C('a')});
}

TEST(KeyDecoder, TimeoutCountsFromTheLatestByte) {
    KeyDecoder d;
    feed(d, E, 0);
    feed(d, "[1;", 40);
    feed(d, "", 80);  // an empty read does not keep the sequence alive
    EXPECT_EQ(d.deadline(), 40 + key_sequence_timeout_ms);
    feed(d, "5D", 80);
    EXPECT_EQ(drain(d, 80), std::vector<Key>{S(115)});

    // The rest of a sequence that timed out is text again.
    feed(d, E + "[1;", 100);
    feed(d, "5D", 100 + key_sequence_timeout_ms);
    EXPECT_EQ(drain(d, 200), (std::vector<Key>{C('5'), C('D')}));
}

TEST(KeyDecoder, EndlessSequenceHoldsBoundedBytes) {
    KeyDecoder d;
    feed(d, E + E + "[", 0);
    for (int i = 0; i < 10000; ++i) {
        feed(d, ";", i / 10);
        ASSERT_LE(d.held_bytes(), key_sequence_max);
    }
    feed(d, "~x", 1000);
    EXPECT_EQ(drain(d, 1000), std::vector<Key>{C('x')});
}

TEST(KeyDecoder, FlushAndClear) {
    KeyDecoder d;
    feed(d, "x" + E, 0);
    d.flush();  // end of input: the ESC is the Esc key at once
    EXPECT_EQ(drain(d, 0), (std::vector<Key>{C('x'), esc}));

    feed(d, "ab" + E + "[1", 0);
    d.clear();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.queued(), 0u);
    feed(d, "A", 1);
    EXPECT_EQ(drain(d, 1), std::vector<Key>{C('A')});
}

TEST(KeyDecoder, EveryHighCodeTypedAsItsGlyphComesBack) {
    for (int code = 128; code <= 255; ++code) {
        char32_t u = cp437_unicode(std::uint8_t(code));
        std::string utf8;
        if (u < 0x800) {
            utf8 = {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
        } else {
            utf8 = {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
        }
        SCOPED_TRACE(code);
        EXPECT_EQ(decode(utf8), std::vector<Key>{C(code)});
    }
}

}  // namespace
