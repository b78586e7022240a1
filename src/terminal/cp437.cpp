/*
 * Maps each cell code to its Unicode character and to the bytes that draw it, using tables built
 * at compile time. The Unicode table comes first because the UTF-8 table is encoded from it; the
 * ASCII table is built separately from look-alike strings. Lookups index 256-entry tables with an
 * 8-bit code, so no range check is needed.
 */
#include "terminal/cp437.hpp"

#include <array>

namespace terminal {
namespace {

// Codes 32 to 126 equal their Unicode values, so only the low 32, the high 128 and code 127 need
// explicit entries.
constexpr std::array<char32_t, 256> make_unicode() {
    constexpr char32_t low[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    };
    constexpr char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
    };
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 32; ++i) t[i] = low[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
    t[127] = 0x2302;
    for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}

constexpr std::array<char32_t, 256> unicode = make_unicode();

struct Utf8 {
    char bytes[4] = {};
    std::uint8_t size = 0;
};

// Encodes each character in the shortest UTF-8 form. No entry in the table exceeds 0xFFFF, so
// three bytes are enough and there is no four-byte branch.
constexpr std::array<Utf8, 256> make_utf8() {
    std::array<Utf8, 256> t{};
    for (int i = 0; i < 256; ++i) {
        char32_t u = unicode[i];
        Utf8& g = t[i];
        if (u < 0x80) {
            g.bytes[0] = static_cast<char>(u);
            g.size = 1;
        } else if (u < 0x800) {
            // Code 130 is U+00E9: the top bits give 0xC3 and the low six give 0xA9.
            g.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
            g.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
            g.size = 2;
        } else {
            // Code 219 is U+2588 and becomes 0xE2 0x96 0x88.
            g.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
            g.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            g.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
            g.size = 3;
        }
    }
    return t;
}

constexpr std::array<Utf8, 256> utf8 = make_utf8();

// Look-alikes for the codes outside 32..126: the letter without its accent,
// '+' for box corners and crossings, '#' for shades and blocks.
constexpr char ascii_low[] = " oo****.#o#????*><|!PS-|^v><L-^v";
// Each row covers 16 codes starting at 128, so code 130 is the third character of the first row,
// 'e'.
constexpr char ascii_high[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFOOd8oen"
    "=+><()/~o..vn2# ";
// The sizes include the terminating null: 32 + 1 and 128 + 1. A dropped or added character would
// shift every later look-alike, and this stops the build instead.
static_assert(sizeof ascii_low == 33 && sizeof ascii_high == 129);

constexpr std::array<char, 256> make_ascii() {
    std::array<char, 256> t{};
    for (int i = 0; i < 32; ++i) t[i] = ascii_low[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char>(i);
    t[127] = '^';
    for (int i = 0; i < 128; ++i) t[128 + i] = ascii_high[i];
    return t;
}

constexpr std::array<char, 256> ascii = make_ascii();

}  // namespace

char32_t cp437_unicode(std::uint8_t code) { return unicode[code]; }

// The view points into a static table, so it stays valid for the whole run. It must be used with
// its size: in the ASCII table the next code's character follows directly, with no terminator.
std::string_view glyph_bytes(GlyphSet set, std::uint8_t code) {
    if (set == GlyphSet::utf8) return {utf8[code].bytes, utf8[code].size};
    return {&ascii[code], 1};
}

}  // namespace terminal
