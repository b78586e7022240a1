// The PC character set: what each of the 256 cell codes looks like on a
// terminal, as UTF-8 or, where the terminal cannot take UTF-8, as ASCII.
#pragma once

#include <cstdint>
#include <string_view>

namespace terminal {

enum class GlyphSet : std::uint8_t { utf8, ascii };

// The Unicode character that shows the glyph of a cell code. Code 0 shows
// as a blank, like 32; 255 is the no-break space.
char32_t cp437_unicode(std::uint8_t code);

// The bytes that draw the glyph in one terminal cell: 1 to 3 bytes of UTF-8,
// or one printable ASCII character (a look-alike, else '?').
std::string_view glyph_bytes(GlyphSet set, std::uint8_t code);

}  // namespace terminal
