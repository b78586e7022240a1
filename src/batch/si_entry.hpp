// An input field in SI units as the entry a person would type in the
// screens' units: the exact value converted exactly (mm / 25.4,
// C x 9/5 + 32), rounded once to seven significant digits, ties to even, and
// written as the screens write a number. The screens' reading of that text
// then gives the case's value, so an SI case is an imperial case typed by
// hand.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

enum class SiInput { millimetres, celsius };

// The unit's name, as --describe and the report show it.
constexpr std::string_view si_input_unit(SiInput u) { return u == SiInput::millimetres ? "mm" : "C"; }

// The entry text for a field (blanks around it already trimmed); an empty
// field stays empty, the entry the screens read as nothing typed. Nothing
// for a field that is not a decimal number.
std::optional<std::string> si_entry_text(SiInput unit, std::string_view field);

// The same text for nearly every field, written at out (room for
// si_entry_max bytes): its end, or nullptr where si_entry_text must be asked.
inline constexpr std::size_t si_entry_max = 32;
char* put_si_entry_text(SiInput unit, std::string_view field, char* out);

}  // namespace batch
