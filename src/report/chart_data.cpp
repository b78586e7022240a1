#include "report/chart_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "batch/output_columns.hpp"
#include "batch/output_row.hpp"
#include "batch/si_units.hpp"
#include "report/chart_label.hpp"
#include "report/choice.hpp"
#include "report/html_text.hpp"
#include "sizing/case_outcome.hpp"
#include "sizing/heat_curves.hpp"

namespace report {

namespace {

using numeric::Single;

// The report's plot areas, in its view box units (chart.cpp).
constexpr PlotBox cooling_box{62, 488, 16, 330, 12};
constexpr PlotBox heater_box{62, 488, 12, 126, 12};

// Room between the outermost ticks and the frame, as a share of their span,
// so that a point at a range's end (0 W, say) is not drawn on the frame.
constexpr double frame_room = 0.03;

// A step of 1, 2 or 5 times a power of ten, near span / 6.
double nice_step(double span) {
    const double raw = span / 6;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

// Round ticks over lo..hi, and the frame a little beyond them.
ChartAxis axis_over(double lo, double hi, std::string title, std::string unit) {
    if (!(hi - lo > 1e-9)) lo -= 5, hi += 5;
    const double step = nice_step(hi - lo);
    const double first = std::floor(lo / step + 1e-9) * step, last = std::ceil(hi / step - 1e-9) * step;
    ChartAxis a;
    a.title = std::move(title);
    a.unit = std::move(unit);
    for (long i = 0; first + static_cast<double>(i) * step <= last + step / 2; ++i) {
        const double v = first + static_cast<double>(i) * step;
        a.ticks.push_back(std::abs(v) < step / 1e6 ? 0.0 : v);
    }
    const double room = (last - first) * frame_room;
    a.lo = first - room;
    a.hi = last + room;
    a.decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return a;
}

// Temperatures in the chart's unit: deg F as the sizing has them, or deg C.
struct Temperatures {
    ChartUnits units;
    double value(double f) const { return units == ChartUnits::si ? (f - 32) * 5 / 9 : f; }
    // Back to deg F, for asking the sizing at a value of the axis.
    Single single_f(double v) const {
        return Single::from_float(static_cast<float>(units == ChartUnits::si ? v * 9 / 5 + 32 : v));
    }
    std::string unit() const { return units == ChartUnits::si ? "\u00B0C" : "\u00B0F"; }
    // A figure as the output gives it, in the chart's unit.
    std::string text(const std::string& figure_f) const {
        return (units == ChartUnits::si ? batch::si_figure(batch::Quantity::temperature, figure_f) : figure_f) + " " +
               unit();
    }
    std::string text(Single f) const { return text(batch::figure_text(f)); }
};

// One curve's values at the samples, before it is cut to the frame.
struct Samples {
    PlottedCurve curve;
    std::vector<std::optional<double>> y;
};

Samples samples_of(std::string id, std::string label, std::string style, int width) {
    Samples s;
    s.curve.id = std::move(id);
    s.curve.label = std::move(label);
    s.curve.style = std::move(style);
    s.curve.width = width;
    return s;
}

std::string fixed(double v, int decimals) {
    std::string t;
    append_fixed(v, decimals, t);
    return t;
}

// Cuts each curve to the frame's y range; a curve with nothing left inside
// is not drawn. Says which were cut, and where.
void cut_to_frame(const std::vector<double>& xs, std::vector<Samples>& samples, const ChartAxis& x, const ChartAxis& y,
                  ChartData& chart) {
    for (Samples& s : samples) {
        PlottedCurve& cv = s.curve;
        std::vector<ChartPoint> run;
        run.reserve(xs.size() + 2);
        const auto close_run = [&] {
            if (run.size() >= 2) cv.segments.push_back(std::move(run));
            run.clear();
        };
        bool above = false, below = false;
        std::optional<double> leaves_at, enters_at;  // where it first goes out, last comes in
        for (std::size_t k = 0; k < xs.size(); ++k) {
            if (!s.y[k]) {
                close_run();
                continue;
            }
            const double yk = *s.y[k];
            const bool inside = yk >= y.lo && yk <= y.hi;
            above |= yk > y.hi, below |= yk < y.lo;
            if (k > 0 && s.y[k - 1]) {
                // Where the segment from the sample before crosses the frame.
                const double y0 = *s.y[k - 1], x0 = xs[k - 1], x1 = xs[k];
                const auto at = [&](double level) { return x0 + (x1 - x0) * (level - y0) / (yk - y0); };
                const bool was_inside = y0 >= y.lo && y0 <= y.hi;
                if (was_inside && !inside) {
                    const double level = yk > y.hi ? y.hi : y.lo;
                    run.push_back({at(level), level});
                    if (!leaves_at) leaves_at = at(level);
                    close_run();
                } else if (!was_inside && inside) {
                    const double level = y0 > y.hi ? y.hi : y.lo;
                    run.push_back({at(level), level});
                    enters_at = at(level);
                } else if (!was_inside && !inside && (y0 > y.hi) != (yk > y.hi)) {
                    // Across the whole frame between two samples.
                    const double in = y0 > y.hi ? y.hi : y.lo, out = y0 > y.hi ? y.lo : y.hi;
                    run.push_back({at(in), in});
                    run.push_back({at(out), out});
                    enters_at = at(in);
                    if (!leaves_at) leaves_at = at(out);
                    close_run();
                }
            }
            if (inside) run.push_back({xs[k], yk});
        }
        close_run();
        cv.clipped = above || below;
        if (!cv.clipped) continue;
        const std::string where = above && below ? "the top and the bottom" : above ? "the top" : "the bottom";
        const auto at_x = [&](double v) { return fixed(v, x.decimals) + " " + x.unit; };
        std::string note = cv.label;
        if (cv.segments.empty()) note += " lies beyond " + where + " of the chart, so it is not drawn.";
        else {
            note += " is cut at " + where + " of the chart";
            if (enters_at && leaves_at && *enters_at < *leaves_at)
                note += " outside " + at_x(*enters_at) + " to " + at_x(*leaves_at) + ".";
            else if (leaves_at) note += " from " + at_x(*leaves_at) + " on.";
            else if (enters_at) note += " up to " + at_x(*enters_at) + ".";
            else note += ".";
        }
        chart.notes.push_back(note);
    }
    for (Samples& s : samples)
        if (!s.curve.segments.empty()) chart.curves.push_back(std::move(s.curve));
}

// The curves are straight between their breaks (where the heater's comes to
// 0 W): a point in line with the points kept either side of it is dropped, so
// that each straight piece is two points. The marked curve keeps its point at
// the case, so that the mark lies off it by the figure's rounding alone. In
// line is within a millionth of the frame, far below what a drawing shows.
// The label is placed before, on every point, so it does not move.
void keep_breaks(ChartData& chart) {
    constexpr double in_line = 1e-6;
    const double x_span = chart.x.hi - chart.x.lo, y_span = chart.y.hi - chart.y.lo;
    for (PlottedCurve& cv : chart.curves) {
        const bool marked = chart.mark && chart.mark->curve == cv.id;
        for (std::vector<ChartPoint>& seg : cv.segments) {
            // Kept points are moved to the front; seg[from] is the last kept.
            std::size_t kept = 1, from = 0;
            for (std::size_t k = 1; k + 1 < seg.size(); ++k) {
                const ChartPoint a = seg[from], b = seg[k + 1];
                const double ux = (b.x - a.x) / x_span, uy = (b.y - a.y) / y_span, len = std::hypot(ux, uy);
                bool straight = !(marked && seg[k].x == chart.mark->x) && len > 0;
                for (std::size_t j = from + 1; straight && j <= k; ++j)
                    straight =
                        std::abs(ux * (seg[j].y - a.y) / y_span - uy * (seg[j].x - a.x) / x_span) < in_line * len;
                if (straight) continue;
                seg[kept++] = seg[k];
                from = k;
            }
            seg[kept++] = seg.back();
            seg.resize(kept);
        }
    }
}

// The label's lines, joined for the data (the renderer splits at '\n').
std::string joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += (t.empty() ? "" : "\n") + l;
    return t;
}

constexpr std::array<std::string_view, 4> equipment_styles{"e0", "e1", "e2", "e3"};

// A product's temperature before rounding, where the core has one.
std::optional<double> product_value(const sizing::CurvesAtHeat& t, Family family, const ChartCurve& n) {
    if (!n.product) return t.alone;
    const std::size_t p = *n.product;
    if (family == Family::heat_exchangers && p < t.hx.size() && (n.units == 1 || n.units == 2))
        return t.hx[p][static_cast<std::size_t>(n.units - 1)];
    if (family == Family::fan_packages && p < t.fan.size()) return t.fan[p];
    return std::nullopt;
}

ChartData cooling_chart(const batch::SizedCase& c, const Temperatures& deg) {
    const sizing::CaseOutcome& o = c.outcome;
    const Family family = family_of(c);
    const bool measured = o.path == sizing::TemperaturePath::measured;

    ChartData chart;
    chart.kind = ChartData::Kind::cooling;
    chart.title = "Enclosure temperature against the heat inside";

    // Heat from no heat (or from the case's, when that is below 0) to twice
    // the case's, with the case's own heat among the samples.
    const double heat = o.heat_watts.to_double();
    const ChartAxis x_ticks = axis_over(std::min(0.0, 2 * heat), std::max(heat > 0 ? 2 * heat : 100.0, 0.0),
                                        "Heat inside the enclosure", "W");
    std::vector<double> xs = x_ticks.ticks;
    if (std::find(xs.begin(), xs.end(), heat) == xs.end())
        xs.insert(std::lower_bound(xs.begin(), xs.end(), heat), heat);

    // The program's catalogue does not change: its curves are named once.
    static const std::array<std::vector<ChartCurve>, 3> curves_of{
        chart_curves(sizing::catalogue, Family::none), chart_curves(sizing::catalogue, Family::heat_exchangers),
        chart_curves(sizing::catalogue, Family::fan_packages)};
    const std::vector<ChartCurve>& names = curves_of[static_cast<std::size_t>(family)];
    std::vector<Samples> curves;
    curves.reserve(names.size());
    for (const ChartCurve& n : names)
        curves.push_back(samples_of(
            n.id, n.label,
            n.product ? std::string(equipment_styles[*n.product % equipment_styles.size()]) : std::string("alone"),
            n.units == 1   ? 0
            : n.units == 2 ? 2
                           : 1));

    // Every value from the sizing core, before its rounding to whole degrees.
    for (Samples& s : curves) s.y.reserve(xs.size());
    const sizing::EnclosureCase core = sizing::curve_case(o);
    for (double h : xs) {
        const sizing::CurvesAtHeat t = sizing::curves_at_heat(core, Single::from_float(static_cast<float>(h)));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::optional<double> v = product_value(t, family, names[i]);
            curves[i].y.push_back(v ? std::optional(deg.value(*v)) : std::nullopt);
        }
    }

    // The marked point: the case on the curve of the equipment chosen (the
    // enclosure alone when none is, or when only an air conditioner will do),
    // at its figure as the screens show it; a measured case with no
    // equipment is its measurement.
    std::size_t chosen = 0;
    Single figure = o.enclosure_temp;
    batch::Out column = batch::Out::enclosure_temp;
    std::string with;
    using K = sizing::Chosen::Kind;
    const std::size_t index = o.chosen.index;
    switch (o.chosen.kind) {
        case K::heat_exchanger: {
            const int units = static_cast<int>(o.chosen.units);
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].product == index && names[i].units == units) chosen = i;
            figure = o.hx.evaluation.lines[index]->temp;
            column = batch::hx_temp_column(index);
            with = "with " + std::to_string(units) + " \u00D7 " +
                   std::string(sizing::catalogue.heat_exchangers[index].model);
            break;
        }
        case K::fan_package:
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].product == index && names[i].units == 0) chosen = i;
            figure = *o.fans.evaluation.listed[index];
            column = batch::fan_temp_column(index);
            with = "with the " + std::string(sizing::catalogue.fan_packages[index].model);
            break;
        case K::air_conditioner: with = "needs " + std::string(o.ac.designation); break;
        case K::several_air_conditioners: with = "needs several air conditioners"; break;
        case K::none:
            if (o.status == sizing::CaseStatus::beyond_equipment) with = sizing::status_words(o.status);
            else if (!o.cooling) with = "no cooling needed";
            break;
    }
    const bool on_curve = !(measured && chosen == 0);
    if (!on_curve) figure = o.measured_f, column = batch::Out::measured;
    // The enclosure alone is "chosen" only when it needs nothing more.
    const bool enough_alone = o.status == sizing::CaseStatus::sized && !o.cooling && on_curve;
    const bool emphasised = on_curve && (chosen != 0 || enough_alone);
    if (emphasised) {
        curves[chosen].curve.chosen = true;
        curves[chosen].curve.label += enough_alone ? " (enough)" : " (chosen)";
    }

    const double desired = deg.value(o.desired_f.to_double());
    const double mark_y = deg.value(figure.to_double());

    // The range holds the desired temperature, the point and the equipment's
    // curves; the enclosure alone only when there is no equipment to show or
    // it is enough by itself, so a steep one does not squash the others.
    double y_lo = std::min(desired, mark_y), y_hi = std::max(desired, mark_y);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!names[i].product && curves.size() > 1 && !enough_alone) continue;
        for (const auto& v : curves[i].y)
            if (v) y_lo = std::min(y_lo, *v), y_hi = std::max(y_hi, *v);
    }
    chart.x = x_ticks;
    chart.y = axis_over(y_lo, y_hi, "Enclosure temperature", deg.unit());
    chart.levels.push_back({"desired", "Desired " + deg.text(o.desired_f), "desired", false, desired});
    const std::string chosen_id = curves[chosen].curve.id;
    cut_to_frame(xs, curves, chart.x, chart.y, chart);

    ChartMark m;
    m.x = heat;
    m.y = mark_y;
    m.figure = batch::figure_text(figure);
    m.column = batch::column_name(column);
    if (on_curve) m.curve = chosen_id;
    m.legend = measured ? "This case (heat found)" : "This case";
    std::vector<std::string> lines{deg.text(m.figure) + " at " + batch::figure_text(o.heat_watts) + " W" +
                                   (on_curve ? "" : " (measured)")};
    if (!with.empty()) lines.push_back(with);
    m.label = joined(lines);
    chart.mark = m;
    place_label(chart, lines, cooling_box);
    keep_breaks(chart);
    return chart;
}

ChartData heater_chart(const batch::SizedCase& c, const Temperatures& deg) {
    const sizing::CaseOutcome& o = c.outcome;
    const bool insulated = o.heater.insulation == sizing::Insulation::insulated;
    const Single ambient_f = o.heater.ambient_f;

    ChartData chart;
    chart.kind = ChartData::Kind::heater;
    chart.title = "Heater power against the minimum ambient";
    const double a = deg.value(ambient_f.to_double()), d = deg.value(o.desired_f.to_double());
    const double span = std::max(std::abs(d - a), deg.units == ChartUnits::si ? 10.0 : 20.0);
    chart.x =
        axis_over(std::min(a, d) - span / 5, std::max(a, d) + span / 5, "Minimum ambient temperature", deg.unit());

    // The samples: the ticks, the case's ambient and the desired temperature,
    // where the power needed comes to 0.
    std::vector<double> xs = chart.x.ticks;
    for (double v : {a, d})
        if (std::find(xs.begin(), xs.end(), v) == xs.end()) xs.insert(std::lower_bound(xs.begin(), xs.end(), v), v);

    const sizing::EnclosureCase core = sizing::curve_case(o);
    std::vector<Samples> curves;
    const struct {
        sizing::Insulation insulation;
        const char* id;
        const char* label;
        const char* style;
    } kinds[] = {{sizing::Insulation::insulated, "insulated", "Insulated", "e0"},
                 {sizing::Insulation::uninsulated, "uninsulated", "Uninsulated", "e2"}};
    for (const auto& k : kinds) {
        Samples s = samples_of(k.id, k.label, k.style, 1);
        s.curve.chosen = k.insulation == o.heater.insulation;
        if (s.curve.chosen) s.curve.label += " (chosen)";
        for (double x : xs) {
            // No heater is needed where the power would be 0 or below.
            const std::optional<double> w = sizing::heater_curve_at(core, deg.single_f(x), k.insulation);
            s.y.push_back(w ? std::optional(std::max(0.0, *w)) : std::nullopt);
        }
        curves.push_back(std::move(s));
    }

    const bool required = o.heater.outcome.result == sizing::HeaterResult::required;
    const double mark_y = required ? o.heater.outcome.watts.to_double() : 0.0;
    // The range: from no power to the chosen curve's largest and the point;
    // the other curve is cut where it leaves it.
    double y_hi = mark_y;
    for (const Samples& s : curves)
        if (s.curve.chosen)
            for (const auto& v : s.y)
                if (v) y_hi = std::max(y_hi, *v);
    chart.y = axis_over(0, std::max(y_hi, 10.0), "Heater power", "W");
    chart.levels.push_back({"desired", "Desired " + deg.text(o.desired_f), "desired", true, d});
    cut_to_frame(xs, curves, chart.x, chart.y, chart);

    ChartMark m;
    m.x = a;
    m.y = mark_y;
    m.figure = required ? batch::figure_text(o.heater.outcome.watts) : "0";
    m.column = batch::column_name(required ? batch::Out::heater_watts : batch::Out::heater_note);
    m.curve = insulated ? "insulated" : "uninsulated";
    m.legend = "This case";
    const std::string at = deg.text(ambient_f);
    const std::vector<std::string> lines{required ? m.figure + " W at " + at + ", " +
                                                        (insulated ? "insulated" : "uninsulated")
                                                  : "No heater needed at " + at};
    m.label = joined(lines);
    chart.mark = m;
    if (!o.heater.min_ambient)
        chart.notes.push_back("No minimum ambient was given: the heater is sized at the ambient.");
    place_label(chart, lines, heater_box);
    keep_breaks(chart);
    return chart;
}

}  // namespace

PlotBox plot_box(ChartData::Kind kind) { return kind == ChartData::Kind::heater ? heater_box : cooling_box; }

std::vector<ChartCurve> chart_curves(const sizing::Catalogue& cat, Family family) {
    std::vector<ChartCurve> curves;
    curves.push_back({"alone", "Enclosure alone", std::nullopt, 0});
    if (family == Family::heat_exchangers)
        for (std::size_t m = 0; m < cat.heat_exchangers.size(); ++m)
            for (int n = 1; n <= 2; ++n)
                curves.push_back({std::string(cat.heat_exchangers[m].column) + "x" + std::to_string(n),
                                  std::to_string(n) + " \u00D7 " + std::string(cat.heat_exchangers[m].model), m, n});
    if (family == Family::fan_packages)
        for (std::size_t k = 0; k < cat.fan_packages.size(); ++k)
            curves.push_back({std::string(cat.fan_packages[k].column), std::string(cat.fan_packages[k].model), k, 0});
    return curves;
}

std::vector<ChartData> case_charts(const batch::SizedCase& c, ChartUnits units) {
    std::vector<ChartData> charts;
    const sizing::CaseOutcome& o = c.outcome;
    if (o.status == sizing::CaseStatus::not_sized) return charts;
    const Temperatures deg{units};
    charts.push_back(cooling_chart(c, deg));
    if (o.heater.asked) charts.push_back(heater_chart(c, deg));
    return charts;
}

}  // namespace report
