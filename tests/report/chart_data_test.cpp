// The charts as data, over many cases in both unit systems: the frame holds
// the point (never on its edge), the desired temperature and every curve as
// drawn; the point is the row's own figure and lies on its curve to within
// the rounding to whole numbers; the curves are straight (drawn before that
// rounding), two points a straight piece; what cannot be shown is cut with a
// note; the label stays inside the plot, off the curves. And the JSON form,
// byte for byte.
#include "report/chart_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/batch_run.hpp"
#include "batch/output_columns.hpp"
#include "report/chart.hpp"
#include "report/chart_json.hpp"
#include "support/panel_cases.hpp"
#include "support/varied_cases.hpp"

namespace {

using report::ChartData;
using report::ChartUnits;

struct Charted {
    long line;
    std::vector<std::string> row;  // the output row's texts, in the screens' units
    std::vector<ChartData> charts;
    std::string svg;
};

struct Collect : batch::CaseObserver {
    ChartUnits units = ChartUnits::screens;
    std::vector<Charted> cases;
    void add(const batch::SizedCase& c) override {
        Charted k{c.record.line, {}, report::case_charts(c, units), {}};
        for (std::size_t i = 0; i < batch::output_column_count; ++i) k.row.emplace_back(c.row.text(i));
        report::append_charts(c, k.svg, report::ChosenWidth::style_attribute, units);
        cases.push_back(std::move(k));
    }
};

std::vector<Charted> chart(const std::string& csv, ChartUnits units) {
    Collect collect;
    collect.units = units;
    batch::StringSource in(csv);
    batch::StringSink out;
    batch::RunOptions o;
    o.observer = &collect;
    o.rows = false;
    batch::run_batch(in, out, o);
    return std::move(collect.cases);
}

// The report test's panels, a case whose heat exchanger holds it while the
// optional air conditioner overflows, and one whose enclosure alone is
// steep beyond any frame that shows its fans.
const std::string panels = test_support::panels_csv +
                           "Kept,147.4,147.4,147.4,,30,70,,10000,Y,U\n"
                           "tiny,1,1,1,,0,100,,8000,N,\n";

std::string row_at(const Charted& k, const std::string& column) {
    for (std::size_t i = 0; i < batch::output_column_count; ++i)
        if (batch::output_columns[i].name == column) return k.row[i];
    return "<no column " + column + ">";
}

// The curve's y at x, between its points; NAN where it is not drawn.
double curve_at(const report::PlottedCurve& cv, double x) {
    for (const auto& seg : cv.segments)
        for (std::size_t k = 1; k < seg.size(); ++k)
            if (seg[k - 1].x <= x && x <= seg[k].x) {
                const double t = seg[k].x == seg[k - 1].x ? 0 : (x - seg[k - 1].x) / (seg[k].x - seg[k - 1].x);
                return seg[k - 1].y + t * (seg[k].y - seg[k - 1].y);
            }
    return NAN;
}

double in_unit(double f, ChartUnits u) { return u == ChartUnits::si ? (f - 32) * 5 / 9 : f; }

void check_chart(const Charted& k, const ChartData& c, ChartUnits units) {
    const bool heater = c.kind == ChartData::Kind::heater;
    SCOPED_TRACE("line " + std::to_string(k.line) + (heater ? " heater" : " cooling"));
    const std::string deg = units == ChartUnits::si ? "\u00B0C" : "\u00B0F";
    EXPECT_EQ(heater ? c.x.unit : c.y.unit, deg);
    EXPECT_EQ(heater ? c.y.unit : c.x.unit, "W");

    const auto inside = [](const report::ChartAxis& a, double v) { return v >= a.lo - 1e-9 && v <= a.hi + 1e-9; };
    for (double t : c.x.ticks) EXPECT_TRUE(inside(c.x, t)) << t;
    for (double t : c.y.ticks) EXPECT_TRUE(inside(c.y, t)) << t;
    for (const report::ChartLevel& l : c.levels) {
        EXPECT_TRUE(inside(l.on_x ? c.x : c.y, l.value)) << l.id;
        EXPECT_NE(l.label.find(deg), std::string::npos) << l.label;
    }

    // The point: the row's figure, inside the frame and off its edges.
    ASSERT_TRUE(c.mark);
    const report::ChartMark& m = *c.mark;
    if (m.column == "heater_note") {
        EXPECT_FALSE(row_at(k, "heater_note").empty());
        EXPECT_EQ(m.y, 0);
    } else {
        EXPECT_EQ(m.figure, row_at(k, m.column));
        const double figure = std::stod(m.figure);
        EXPECT_NEAR(m.y, heater ? figure : in_unit(figure, units), 1e-9);
    }
    EXPECT_TRUE(c.x.lo < m.x && m.x < c.x.hi && c.y.lo < m.y && m.y < c.y.hi) << m.x << "," << m.y;
    EXPECT_TRUE(inside(c.x, m.label_x) && inside(c.y, m.label_y));
    EXPECT_NE(m.label.find(deg), std::string::npos) << m.label;

    // Only what is drawn: every curve has a stroke inside the frame.
    int chosen = 0;
    for (const report::PlottedCurve& cv : c.curves) {
        SCOPED_TRACE(cv.id);
        chosen += cv.chosen;
        ASSERT_FALSE(cv.segments.empty());
        for (const auto& seg : cv.segments) {
            ASSERT_GE(seg.size(), 2u);
            for (const report::ChartPoint& p : seg) EXPECT_TRUE(inside(c.x, p.x) && inside(c.y, p.y));
            // Straight: no step of the rounding to whole numbers. (The
            // heater's bends where no heater is needed any more.)
            const double x_span = c.x.hi - c.x.lo, y_span = c.y.hi - c.y.lo;
            for (std::size_t i = 2; i < seg.size(); ++i) {
                const report::ChartPoint a = seg[i - 2], b = seg[i - 1], p = seg[i];
                if (heater && b.y == 0) continue;
                const double cross = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / (x_span * y_span);
                EXPECT_LT(std::abs(cross), 1e-6) << b.x << "," << b.y;
                // Two points a straight piece: the one kept in line is the
                // case's own, on the curve it is marked on.
                EXPECT_TRUE(cv.id == m.curve && b.x == m.x) << "a point in line at " << b.x << "," << b.y;
            }
        }
        if (cv.clipped) {
            bool noted = false;
            for (const std::string& n : c.notes) noted |= n.rfind(cv.label, 0) == 0;
            EXPECT_TRUE(noted);
        }
    }
    EXPECT_LE(chosen, 1);
    if (!m.curve.empty()) {
        const report::PlottedCurve* on = nullptr;
        for (const report::PlottedCurve& cv : c.curves)
            if (cv.id == m.curve) on = &cv;
        ASSERT_NE(on, nullptr) << m.curve;
        if (chosen) {
            EXPECT_TRUE(on->chosen);
        }
        // Within the rounding of the figure to a whole number.
        const double half = heater ? 0.5 : in_unit(32.5, units) - in_unit(32, units);
        EXPECT_LE(std::abs(curve_at(*on, m.x) - m.y), half + 1e-6);
    }
}

// The label's box in the report's geometry, a little narrower than the
// renderer allows for; no curve may pass through it.
void check_label_clear(const ChartData& c) {
    const report::PlotBox box = report::plot_box(c.kind);
    const auto px = [&](double v) { return box.left + (v - c.x.lo) / (c.x.hi - c.x.lo) * (box.right - box.left); };
    const auto py = [&](double v) { return box.bottom - (v - c.y.lo) / (c.y.hi - c.y.lo) * (box.bottom - box.top); };
    const report::ChartMark& m = *c.mark;
    std::vector<std::string> lines{""};
    for (char ch : m.label) {
        if (ch == '\n') lines.emplace_back();
        else lines.back().push_back(ch);
    }
    double chars = 0;
    for (const std::string& l : lines) chars = std::max(chars, static_cast<double>(l.size()));
    const double w = chars * box.label_size * 0.5, top = py(m.label_y) - box.label_size * 0.7;
    const double x0 = m.label_end ? px(m.label_x) - w : px(m.label_x), x1 = x0 + w;
    const double y1 =
        py(m.label_y) + (static_cast<double>(lines.size()) - 1) * box.label_size * 1.2 + box.label_size * 0.15;
    EXPECT_GE(x0, box.left);
    EXPECT_LE(x1, box.right);
    for (const report::PlottedCurve& cv : c.curves)
        for (const auto& seg : cv.segments)
            for (std::size_t k = 1; k < seg.size(); ++k)
                for (int s = 0; s <= 40; ++s) {
                    const double x = px(seg[k - 1].x + (seg[k].x - seg[k - 1].x) * s / 40);
                    const double y = py(seg[k - 1].y + (seg[k].y - seg[k - 1].y) * s / 40);
                    EXPECT_FALSE(x > x0 && x < x1 && y > top && y < y1) << cv.id << " under " << m.label;
                }
}

TEST(ChartData, EveryChartHoldsItsPointOnItsStraightCurveInsideTheFrame) {
    for (const ChartUnits units : {ChartUnits::screens, ChartUnits::si}) {
        int heaters = 0;
        for (const std::string& csv : {panels, test_support::varied_cases_csv(400)})
            for (const Charted& k : chart(csv, units)) {
                ASSERT_EQ(k.charts.empty(), !row_at(k, "error").empty() && row_at(k, "height").empty()) << k.line;
                for (const ChartData& c : k.charts) {
                    check_chart(k, c, units);
                    heaters += c.kind == ChartData::Kind::heater;
                }
            }
        EXPECT_GT(heaters, 50);
    }
}

TEST(ChartData, TheLabelStaysOffTheCurves) {
    for (const Charted& k : chart(panels, ChartUnits::screens))
        for (const ChartData& c : k.charts) {
            SCOPED_TRACE("line " + std::to_string(k.line));
            check_label_clear(c);
        }
}

TEST(ChartData, ASteepEnclosureAloneIsCutAndLeavesTheRangeToTheEquipment) {
    // Open area 1, 8000 W: the enclosure alone reaches 32132 F; the fans stay
    // below 800 F over the chart's 0 to 20000 W.
    const Charted k = chart(panels, ChartUnits::screens).back();
    ASSERT_EQ(row_at(k, "enclosure_temp"), "32132");
    const ChartData& c = k.charts.at(0);
    EXPECT_LT(c.y.hi, 900);
    ASSERT_EQ(c.curves.at(0).id, "alone");
    EXPECT_TRUE(c.curves[0].clipped);
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_EQ(c.notes[0].rfind("Enclosure alone is cut at the top of the chart from ", 0), 0u) << c.notes[0];
    for (const report::PlottedCurve& cv : c.curves) EXPECT_EQ(cv.clipped, cv.id == "alone") << cv.id;
}

TEST(ChartData, TheHeatersChartAgainstTheMinimumAmbient) {
    // OUT-5: 72 x 36 x 24, 0 F ambient, 70 F desired, insulated: 370 W. The
    // uninsulated curve, five times as steep, is cut.
    const std::vector<Charted> ks = chart(panels, ChartUnits::screens);
    const Charted& k = ks.at(4);
    ASSERT_EQ(k.charts.size(), 2u);
    const ChartData& c = k.charts[1];
    ASSERT_EQ(c.kind, ChartData::Kind::heater);
    EXPECT_EQ(c.mark->x, 0);
    EXPECT_EQ(c.mark->figure, "370");
    EXPECT_EQ(c.mark->label, "370 W at 0 \u00B0F, insulated");
    ASSERT_EQ(c.levels.size(), 1u);
    EXPECT_TRUE(c.levels[0].on_x);
    EXPECT_EQ(c.levels[0].value, 70);
    ASSERT_EQ(c.curves.size(), 2u);
    EXPECT_TRUE(c.curves[0].chosen && !c.curves[0].clipped);
    EXPECT_TRUE(!c.curves[1].chosen && c.curves[1].clipped);
    // No power is needed from the desired temperature up.
    for (const report::PlottedCurve& cv : c.curves) EXPECT_EQ(curve_at(cv, 70), 0) << cv.id;
    // MCC-1 asks for one at 95 F, above the 80 F wanted: none needed, the point at 0 W.
    const ChartData& none = ks.at(0).charts.at(1);
    EXPECT_EQ(none.mark->label, "No heater needed at 95 \u00B0F");
    EXPECT_EQ(none.mark->column, "heater_note");
    EXPECT_EQ(none.notes.back(), "No minimum ambient was given: the heater is sized at the ambient.");
}

TEST(ChartData, TheSvgDrawsTheDataAndItsLegendListsOnlyThat) {
    for (const Charted& k : chart(panels, ChartUnits::screens)) {
        std::size_t from = 0;
        for (const ChartData& c : k.charts) {
            SCOPED_TRACE("line " + std::to_string(k.line));
            const std::size_t start = k.svg.find("<svg", from), end = k.svg.find("</svg>", start);
            ASSERT_NE(end, std::string::npos);
            const std::string svg = k.svg.substr(start, end - start);
            from = end;
            // A legend sample is a path of one horizontal stroke.
            std::size_t samples = 0;
            for (std::size_t at = svg.find("h36\"/>"); at != std::string::npos; at = svg.find("h36\"/>", at + 1))
                ++samples;
            EXPECT_EQ(samples, c.curves.size() + c.levels.size());
            for (const report::PlottedCurve& cv : c.curves)
                EXPECT_NE(svg.find("data-curve=\"" + cv.id + "\" "), std::string::npos) << cv.id;
            for (const std::string& n : c.notes) EXPECT_NE(svg.find(n.substr(0, 20)), std::string::npos) << n;
        }
    }
}

TEST(ChartJson, TheDataAsOneObject) {
    ChartData c;
    c.kind = ChartData::Kind::heater;
    c.title = "T";
    c.x = {"Minimum ambient temperature", "\u00B0C", -1.5, 51.5, {0, 50}, 0};
    c.y = {"Heater power", "W", -3, 103, {0, 100}, 0};
    c.levels.push_back({"desired", "Desired 21.1 \u00B0C", "desired", true, 21.1});
    report::PlottedCurve cv;
    cv.id = "insulated";
    cv.label = "Insulated \"I\"";
    cv.style = "e0";
    cv.chosen = true;
    cv.segments = {{{0, 100}, {21.1, 0}}};
    c.curves.push_back(cv);
    c.mark = report::ChartMark{0, 100, "100", "heater_watts", "insulated", "100 W\nat 0", "This case", 2, 90, true};
    c.notes = {"n"};
    std::string out;
    report::append_chart_json(c, out);
    EXPECT_EQ(out,
              "{\"kind\":\"heater\",\"title\":\"T\","
              "\"x\":{\"title\":\"Minimum ambient temperature\",\"unit\":\"\u00B0C\",\"lo\":-1.500,\"hi\":51.500,"
              "\"ticks\":[0.000,50.000],\"decimals\":0},"
              "\"y\":{\"title\":\"Heater power\",\"unit\":\"W\",\"lo\":-3.000,\"hi\":103.000,"
              "\"ticks\":[0.000,100.000],\"decimals\":0},"
              "\"levels\":[{\"id\":\"desired\",\"label\":\"Desired 21.1 \u00B0C\",\"style\":\"desired\",\"axis\":\"x\","
              "\"value\":21.100}],"
              "\"curves\":[{\"id\":\"insulated\",\"label\":\"Insulated \\\"I\\\"\",\"style\":\"e0\",\"width\":1,"
              "\"chosen\":true,\"clipped\":false,\"segments\":[[[0.000,100.000],[21.100,0.000]]]}],"
              "\"mark\":{\"x\":0.000,\"y\":100.000,\"figure\":\"100\",\"column\":\"heater_watts\","
              "\"curve\":\"insulated\",\"label\":\"100 W\\u000aat 0\",\"legend\":\"This case\","
              "\"label_at\":{\"x\":2.000,\"y\":90.000,\"anchor\":\"end\"}},"
              "\"notes\":[\"n\"]}");
}

}  // namespace
