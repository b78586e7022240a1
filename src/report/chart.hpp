// A case's chart as inline SVG: the enclosure temperature against the heat
// inside, from no heat to twice the case's, with the enclosure alone and each
// piece of equipment of the case's road, the desired temperature as a line
// and the case itself as a marked point. Curves differ by dash pattern and
// width as well as by colour, so the chart reads in black-and-white print.
#pragma once

#include <string>

#include "batch/case_observer.hpp"

namespace report {

// How the chosen curve's wider line is given: in a style attribute (the
// report), or by the class "chosen" with the width in the stylesheet, for a
// page whose policy forbids style attributes.
enum class ChosenWidth { style_attribute, chosen_class };

// Appends nothing for a case that was not sized.
void append_chart(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute);

// The charts' line styles, for the document's stylesheet: given once there,
// not on every line of every chart.
void append_chart_style(std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute);

}  // namespace report
