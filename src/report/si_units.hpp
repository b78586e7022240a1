// A figure in the screens' unit also in SI, for a reader who works in it.
// For display only: the sizing itself stays in the screens' units.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace report {

// The figure text (in unit, as the output columns name units) converted and
// with its SI unit, e.g. "914.4 mm"; empty where the unit has no other SI form
// (W, none) or the text is no number.
std::string si_text(std::string_view unit, std::string_view figure);

// The figure with its unit as the document writes it: in SI with si ("26.7
// °C", "500 W"), else in the screens' units ("80 °F", "22 ft²");
// empty for an empty figure.
// A unit as the batch names it, in either system, as the document spells it:
// "\u00B0F", "ft\u00B2", "BTU/h", "\u00B0C", "m\u00B2"; any other as it is.
std::string_view unit_words(std::string_view unit);

// Every unit unit_words spells otherwise: {the batch's name, the document's}.
std::span<const std::array<std::string_view, 2>> unit_spellings();

std::string figure_in_units(std::string_view unit, std::string_view figure, bool si);

}  // namespace report
