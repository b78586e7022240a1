// A chart's data as one JSON object, for a page that draws it itself: the
// same axes, curves, levels, point and notes the report's SVG is drawn from.
#pragma once

#include <string>

#include "report/chart_data.hpp"

namespace report {

void append_chart_json(const ChartData& chart, std::string& out);

}  // namespace report
