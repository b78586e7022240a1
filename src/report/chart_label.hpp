// Where a chart's point label goes: beside the point, above or below it, as
// near as it fits inside the frame without crossing a curve, a level or the
// point's guide line;
// failing that, the free place in the frame nearest to the point. Worked out
// in the report's geometry (plot_box) and kept in axis units.
#pragma once

#include <string>
#include <vector>

#include "report/chart_data.hpp"

namespace report {

// Sets chart.mark's label_x, label_y and label_end for the label's lines.
void place_label(ChartData& chart, const std::vector<std::string>& lines, const PlotBox& box);

}  // namespace report
