// The screens' figures in SI units: each converted exactly from the figure
// as the screen shows it (its number text), rounded once to a stated number
// of decimals, ties to even. Pure: texts in, texts out.
//
//   si_figure(Quantity::length, "36")         -> "914.4"   (mm)
//   si_figure(Quantity::temperature, "95")    -> "35.0"    (degrees C)
//   si_figure(Quantity::btu_per_hour, "2037") -> "597"     (W)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

// What a figure measures, in the screens' units.
enum class Quantity : std::uint8_t {
    none,          // not a measure (a count, a text)
    length,        // in   -> mm, 1 decimal
    area,          // sq. ft. -> m2, 3 decimals
    temperature,   // F    -> C, 1 decimal
    air_flow,      // CFM  -> m3/h, 1 decimal
    btu_per_hour,  // BTU/hr -> W, 0 decimals (International Table BTU)
    watts,         // W, unchanged
};

struct SiUnit {
    std::string_view unit;    // as --describe shows it
    std::string_view suffix;  // added to the column name
    int decimals;
};

SiUnit si_unit(Quantity q);

// The figure in SI; a text that is no number (none shown) is given back as it is.
std::string si_figure(Quantity q, std::string_view figure);
// The same written at out (room for si_text_max bytes) in the common case,
// a figure of at most 18 digits; the end of the text, or nullptr where
// si_figure must be asked. Not for none or watts, which stay as they are.
inline constexpr std::size_t si_text_max = 32;
char* put_si_figure(Quantity q, std::string_view figure, char* out);

}  // namespace batch
