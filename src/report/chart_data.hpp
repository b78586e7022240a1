// A case's charts as data: axes with their units and ranges, the curves as
// point lists already cut to the frame, the levels (the desired
// temperature), the case's own point with its label, and notes. The report
// draws them as SVG (chart.hpp), the page from their JSON form
// (chart_json.hpp); neither works anything out again.
//
// Two kinds: the enclosure temperature against the heat inside, for every
// case with figures; the heater power against the minimum ambient, for a
// case that sizes a heater.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/case_observer.hpp"
#include "report/choice.hpp"
#include "sizing/catalogue.hpp"

namespace report {

// One curve of a cooling chart and its legend entry, from the catalogue: the
// enclosure alone, then each product of the family (each heat exchanger at
// one and two units).
struct ChartCurve {
    std::string id;                      // data-curve: "alone", "wv6100x1", "fp700"
    std::string label;                   // the legend's words
    std::optional<std::size_t> product;  // the catalogue index; none for the enclosure alone
    int units;                           // heat exchangers: 1 or 2; otherwise 0
};
std::vector<ChartCurve> chart_curves(const sizing::Catalogue& cat, Family family);

enum class ChartUnits { screens, si };  // temperatures in deg F, or deg C

struct ChartAxis {
    std::string title;      // "Heat inside the enclosure"
    std::string unit;       // "W", "\u00B0F", "\u00B0C"
    double lo = 0, hi = 1;  // the frame's range: the ticks' and a little room either side
    std::vector<double> ticks;
    int decimals = 0;  // of the tick labels
};

struct ChartPoint {
    double x, y;
};

struct PlottedCurve {
    std::string id;     // "alone", "wv6300x1", "fp710", "insulated"
    std::string label;  // for the legend
    std::string style;  // the stylesheet's class for its colour and dash
    int width = 1;      // 0..2: the stylesheet's w0..w2
    bool chosen = false;
    bool clipped = false;                           // part of it lies outside the frame
    std::vector<std::vector<ChartPoint>> segments;  // each at least two points, inside the frame
};

// A straight line across the plot at a value of one axis.
struct ChartLevel {
    std::string id;  // "desired"
    std::string label;
    std::string style;
    bool on_x = false;  // a vertical line at an x value; else horizontal at a y value
    double value = 0;
};

struct ChartMark {
    double x = 0, y = 0;
    std::string figure;               // the figure as the output row gives it
    std::string column;               // the output column it is the figure of
    std::string curve;                // the curve it stands on; empty for a measurement
    std::string label;                // "186 \u00B0F at 500 W: air conditioner QX-5303-LC"
    std::string legend;               // "This case"
    double label_x = 0, label_y = 0;  // the label's anchor, in axis units
    bool label_end = false;           // anchored at its end (it stands to the left)
};

struct ChartData {
    enum class Kind { cooling, heater };
    Kind kind = Kind::cooling;
    std::string title;
    ChartAxis x, y;
    std::vector<ChartLevel> levels;
    std::vector<PlottedCurve> curves;  // only the curves drawn, in catalogue order (drawn with the chosen last)
    std::optional<ChartMark> mark;
    std::vector<std::string> notes;
};

// The case's charts: none for a case without figures.
std::vector<ChartData> case_charts(const batch::SizedCase& c, ChartUnits units);

// The plot area the label's place is worked out for, in the report's view
// box units (chart.cpp draws in it): where a label fits depends on it.
struct PlotBox {
    double left, right, top, bottom;
    double label_size;  // the label's font size

    // A value on the chart's axes at its place in the box.
    double x_at(const ChartData& c, double v) const { return left + (v - c.x.lo) / (c.x.hi - c.x.lo) * (right - left); }
    double y_at(const ChartData& c, double v) const {
        return bottom - (v - c.y.lo) / (c.y.hi - c.y.lo) * (bottom - top);
    }
};
PlotBox plot_box(ChartData::Kind kind);

}  // namespace report
