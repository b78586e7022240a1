// Terminal bytes to keys: the sequences of the common terminals, replies and
// reports dropped whole, Esc and the key after it, sequences split across
// reads, the timeout, UTF-8 and recovery from garbage.
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/cp437.hpp"

namespace terminal {

using keys::Key;

void PrintTo(Key k, std::ostream* os) {
    switch (k.kind) {
        case Key::Kind::character: *os << "ch(" << int(k.code) << ")"; return;
        case Key::Kind::scan: *os << "scan(" << int(k.code) << ")"; return;
        default: *os << "kind " << int(k.kind) << " code " << int(k.code); return;
    }
}
}  // namespace terminal

using namespace keys;
using namespace terminal;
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
    {E + "O5P" + E + "O2S" + E + "[5A", {S(94), S(87), S(141)}},       // older modifier forms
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
    // Bracketed paste: the markers go, the text stays.
    {E + "[200~hi" + E + "[201~", {C('h'), C('i')}},
    // Unknown but well-formed sequences vanish whole.
    {E + "[99~x" + E + "[1;5Xy" + E + "Ozz", {C('x'), C('y'), C('z')}},
    {E + "[?1;2cx" + E + "[<0;10;5My" + E + "[1;99Az" + E + "[27;5;9~!", {C('x'), C('y'), C('z'), C('!')}},
    {E + "[1 qx" + E + "[1:2Ay", {C('x'), C('y')}},
    // Terminal replies and reports: nothing of them is a key.
    {E + "]11;rgb:0000/0000/0000\x07x" + E + "]0;title" + E + "\\y", {C('x'), C('y')}},  // OSC, BEL or ST
    {E + "P1$r0;1m" + E + "\\x" + E + "_apc" + E + "\\y" + E + "^pm" + E + "\\z" + E + "Xsos" + E + "\\!",
     {C('x'), C('y'), C('z'), C('!')}},  // DCS, APC, PM, SOS
    {E + "]" + std::string(1000, 'o') + "\x07x", {C('x')}},
    {E + "[?2004;2$yx" + E + "[2 qz", {C('x'), C('z')}},  // intermediate bytes
    {E + "[M *%x" + E + "[M#!!y", {C('x'), C('y')}},      // X10 mouse reports
    {E + "[M \xc2\x80\xc3\xbfx", {C('x')}},               // its UTF-8 form
    // UTF-8 to code page 437.
    {"\xc3\xa9\xc3\x87\xe2\x96\x91\xc2\xa0", {C(130), C(128), C(176), C(255)}},
    {"\xce\xb2\xce\xbc", {C(225), C(230)}},  // look-alikes of the Greek letters
    {"\xe2\x82\xac"
     "a\xf0\x9f\x98\x80"
     "b\xc2\x85"
     "c",
     {C('a'), C('b'), C('c')}},  // no code there
    {"\xc3"
     "a\x80"
     "b\xc0\xaf"
     "c\xed\xa0\x80"
     "d\xf4\x90\x80\x80"
     "e",
     {C('a'), C('b'), C('c'), C('d'), C('e')}},
    {"\xe2\x96", {}},
    {"\xe2\x96" + E + "[A", {S(72)}},
    // Without UTF-8 the high bytes are the characters.
    {"\xe9\x82\xff", {C(0xE9), C(0x82), C(0xFF)}, false},
};

// Bytes whose keys rest on their coming in one read: an Alt key is ESC and
// a key together, and a sequence cut short in one read is a terminal's.
const Case one_read_cases[] = {
    // Alt as a leading ESC.
    {E + E + "[A" + E + E + "OP" + E + E + "[5~", {S(152), S(104), S(153)}},
    {E + "q" + E + "p" + E + "A" + E + "l" + E + "z" + E + "M", {S(16), S(25), S(30), S(38), S(44), S(50)}},
    {E + "1" + E + "0" + E + "-" + E + "=" + E + "!", {S(120), S(129), S(130), S(131), S(120)}},
    {E + E + "a", {esc, S(30)}},
    {E + "\x01" + E + "\x7f", {esc, C(1), S(14)}},  // a control byte after ESC is no Alt key, except Backspace
    {E + "\xc3\xa9", {esc, C(130)}},
    // A reply with "$" as its intermediate (at the end of a read, "$" ends
    // an rxvt Shift key); a string cut off by the ESC of the next sequence.
    {E + "[1$py", {C('y')}},
    {E + "]0;t" + E + "[A", {S(72)}},
    {E +
         "]0;ti\x15"
         "36" +
         E + "P\r",
     {C(21), C('3'), C('6'), S(25), C(13)}},  // a control byte cuts a string off
    {E + "[M \x15x", {C(21), C('x')}},        // and a mouse report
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
    {E + "]", {S(27)}},  // Alt-]
    {E + "P", {S(25)}},  // Alt-P
    {E + "[1;", {}},
    {E + E + "[", {esc, S(26)}},
};

TEST(KeyDecoder, DecodesTerminalBytes) {
    for (const auto& table : {std::span<const Case>(cases), std::span<const Case>(one_read_cases)}) {
        for (const Case& c : table) {
            SCOPED_TRACE(shown(c.bytes) + (c.utf8 ? "" : " (8-bit)"));
            EXPECT_EQ(decode(c.bytes, c.utf8), c.keys);
        }
    }
}

// The key sequences, replies and characters above arrive in any number of
// reads, each within the timeout of the one before: the same keys.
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

// Bytes as separate reads: each read with its time in ms.
struct Read {
    std::int64_t ms;
    std::string bytes;
};

struct ReadsCase {
    const char* what;
    std::vector<Read> reads;
    std::vector<Key> keys;
};

// The bytes one per read, gap ms apart.
std::vector<Read> bytewise(std::string_view bytes, std::int64_t gap) {
    std::vector<Read> r;
    for (std::size_t i = 0; i < bytes.size(); ++i) r.push_back({std::int64_t(i) * gap, std::string(1, bytes[i])});
    return r;
}

const std::int64_t T = key_sequence_timeout_ms;

const ReadsCase read_cases[] = {
    // A key after Esc is never lost nor made Alt: only a terminal sends both in one read.
    {"12, Esc, 36 30 ms later", {{0, "12" + E}, {30, "36"}}, {C('1'), C('2'), esc, C('3'), C('6')}},
    {"Esc, a key 1 ms later", {{0, E}, {1, "3"}}, {esc, C('3')}},
    {"Esc, a key 49 ms later", {{0, E}, {T - 1, "3"}}, {esc, C('3')}},
    {"Esc, Enter 49 ms later", {{0, E}, {T - 1, "\r"}}, {esc, C(13)}},
    {"Esc, a key after the timeout", {{0, E}, {T, "a"}}, {esc, C('a')}},
    {"Esc, Esc", {{0, E}, {10, E}}, {esc, esc}},
    {"Esc, then Up", {{0, E}, {10, E + "[A"}}, {esc, S(72)}},
    {"Alt-letter in one read", {{0, E + "a"}, {10, E + "\r"}}, {S(30), S(28)}},
    {"Alt-Up in one read", {{0, E + E + "[A"}}, {S(152)}},
    // Sequences split across reads complete within the timeout of each part.
    {"Up split after ESC", {{0, E}, {T - 1, "[A"}}, {S(72)}},
    {"Up byte by byte", bytewise(E + "[A", T - 1), {S(72)}},
    {"Ctrl-Left byte by byte", bytewise(E + "[1;5D", T - 1), {S(115)}},
    {"F1 of the Linux console byte by byte", bytewise(E + "[[A", T - 1), {S(59)}},
    {"F1 in application mode byte by byte", bytewise(E + "OP", T - 1), {S(59)}},
    {"UTF-8 byte by byte", bytewise("\xc3\xa9", T - 1), {C(130)}},
    {"CSI split within the timeout", {{0, E + "[1;"}, {T - 1, "5D"}}, {S(115)}},
    {"CSI split beyond the timeout", {{0, E + "[1;"}, {T, "5D"}}, {C('5'), C('D')}},
    // A sequence begun in parts that never completes was typed: its keys come back.
    {"Esc, [", {{0, E}, {10, "["}}, {esc, C('[')}},
    {"Esc, [1", {{0, E}, {10, "["}, {20, "1"}}, {esc, C('['), C('1')}},
    {"Esc, [12 and Ctrl-A", {{0, E}, {10, "[12\x01"}}, {esc, C('['), C('1'), C('2'), C(1)}},
    {"Alt-[, then 1", {{0, E + "["}, {10, "1"}}, {S(26), C('1')}},
    {"Alt-P, then 12", {{0, E + "P"}, {10, "12"}}, {S(25), C('1'), C('2')}},
    {"Alt-], then Enter", {{0, E + "]"}, {10, "\r"}}, {S(27), C(13)}},
    {"Alt-], then Esc", {{0, E + "]"}, {10, E}}, {S(27), esc}},
    {"Esc, ] and half a character", {{0, E}, {10, "]\xc3"}}, {esc, C(']')}},
    // Replies split across reads are still dropped whole.
    {"OSC split", {{0, E + "]11;rgb:0/0/0"}, {10, "\x07x"}}, {C('x')}},
    {"OSC split after ESC", {{0, E}, {10, "]0;t\x07"}, {20, "x"}}, {C('x')}},
    {"OSC split inside ST", {{0, E + "]0;t" + E}, {10, "\\x"}}, {C('x')}},
    {"CSI reply split at $", {{0, E + "[?2004;2$"}, {10, "y"}, {20, "x"}}, {C('x')}},
    {"X10 report split", {{0, E + "[M"}, {10, " *"}, {20, "%x"}}, {C('x')}},
    // rxvt's Shift keys end in "$": at the end of a read that is the key.
    {"rxvt Shift-Del, then x", {{0, E + "[3$"}, {10, "x"}}, {S(83), C('x')}},
};

TEST(KeyDecoder, ReadsAndTheirTimes) {
    for (const ReadsCase& c : read_cases) {
        SCOPED_TRACE(c.what);
        KeyDecoder d;
        std::vector<Key> keys;
        std::int64_t t = 0;
        for (const Read& r : c.reads) {
            t = r.ms;
            for (Key k : drain(d, t)) keys.push_back(k);
            feed(d, r.bytes, t);
            for (Key k : drain(d, t)) keys.push_back(k);
        }
        for (Key k : drain(d, t + T)) keys.push_back(k);
        EXPECT_FALSE(d.pending());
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

    feed(d, E + "]", 2000);
    for (int i = 0; i < 10000; ++i) {
        feed(d, "title", 2000 + i / 10);
        ASSERT_LE(d.held_bytes(), key_sequence_max);
    }
    feed(d, "\x07y", 3000);
    EXPECT_EQ(drain(d, 3000), std::vector<Key>{C('y')});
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

namespace {

// A keyboard that is not a terminal has no Alt keys: wherever its reads cut
// the bytes, ESC is the Esc key, and the sequences still decode.
TEST(KeyDecoder, PipedKeyboardHasNoAltKeys) {
    const std::string E = "\x1b";
    const struct {
        std::string bytes;
        std::vector<Key> keys;
    } cases[] = {
        {"12" + E + "36\r", {C('1'), C('2'), Key::ch(27), C('3'), C('6'), C(13)}},
        {E + "a", {Key::ch(27), C('a')}},
        {E + "[A", {S(72)}},
        {E + E + "[A", {Key::ch(27), S(72)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        KeyDecoder d(true, false);
        feed(d, c.bytes, 0);
        std::vector<Key> keys = drain(d, key_sequence_timeout_ms);
        EXPECT_EQ(keys, c.keys);
    }
}

}  // namespace
