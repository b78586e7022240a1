// A case's charts drawn as inline SVG from their data (chart_data.hpp): the
// frame with its ticks, the levels, the curves (the chosen one last, on top
// and wider, the others lighter), the case's point with its label, and the
// legend of what is drawn. Curves differ by dash pattern and width as well
// as by colour, so a chart reads in black-and-white print.
#pragma once

#include <string>

#include "batch/case_observer.hpp"
#include "report/chart_data.hpp"

namespace report {

// How the chosen curve's wider line is given: in a style attribute (the
// report), or by the class "chosen" with the width in the stylesheet, for a
// page whose policy forbids style attributes.
enum class ChosenWidth { style_attribute, chosen_class };

// One chart; name is the case's, for its title.
void append_chart_svg(const ChartData& chart, std::string_view name, std::string& out,
                      ChosenWidth chosen_width = ChosenWidth::style_attribute);

// Every chart of the case (case_charts); nothing for a case that was not sized.
void append_charts(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute,
                   ChartUnits units = ChartUnits::screens);
// The first alone, the temperature against the heat: one svg element.
void append_chart(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute,
                  ChartUnits units = ChartUnits::screens);

// The charts' line styles, for the document's stylesheet: given once there,
// not on every line of every chart.
void append_chart_style(std::string& out, ChosenWidth chosen_width = ChosenWidth::style_attribute);

}  // namespace report
