// A case's chart as inline SVG: the enclosure temperature against the heat
// inside, from no heat to twice the case's, with the enclosure alone and each
// piece of equipment of the case's road, the desired temperature as a line
// and the case itself as a marked point. Curves differ by dash pattern and
// width as well as by colour, so the chart reads in black-and-white print.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/case_observer.hpp"
#include "report/choice.hpp"
#include "sizing/catalogue.hpp"

namespace report {

// How the chosen curve's wider line is given: in a style attribute (the
// report), or by the class "chosen" with the width in the stylesheet, for a
// page whose policy forbids style attributes.
enum class ChosenWidth { style_attribute, chosen_class };

// One curve of a chart and its legend entry, from the catalogue: the
// enclosure alone, then each product of the family (each heat exchanger at
// one and two units).
struct ChartCurve {
    std::string id;                      // data-curve: "alone", "wv6100x1", "fp700"
    std::string label;                   // the legend's words
    std::optional<std::size_t> product;  // the catalogue index; none for the enclosure alone
    int units;                           // heat exchangers: 1 or 2; otherwise 0
};
std::vector<ChartCurve> chart_curves(const sizing::Catalogue& cat, Family family);

// Appends nothing for a case that was not sized.
void append_chart(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute);

// The charts' line styles, for the document's stylesheet: given once there,
// not on every line of every chart.
void append_chart_style(std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute);

}  // namespace report
