#include "report/chart.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "batch/output_columns.hpp"
#include "report/choice.hpp"
#include "report/html_text.hpp"
#include "sizing/heat_curves.hpp"

namespace report {

namespace {

using numeric::Single;

// The drawing area inside the view box; the legend stands to its right.
constexpr double view_w = 740, view_h = 372;
constexpr double left = 62, right = 488, top = 16, bottom = 330;
constexpr double legend_x = 506;
constexpr int intervals = 10;  // the curves are straight but for rounding

struct Style {
    std::string_view name;  // the class
    std::string_view colour;
    std::string_view dash;  // empty: solid
};

// Colours from a palette that colour-blind readers tell apart, each with its
// own dash pattern for print.
constexpr std::array<Style, 4> equipment_styles{{
    {"e0", "#E69F00", "9 4"},
    {"e1", "#009E73", "3 3"},
    {"e2", "#0072B2", "12 3 3 3"},
    {"e3", "#CC79A7", "1.5 3"},
}};
constexpr Style alone_style{"alone", "#000", ""};
constexpr Style desired_style{"desired", "#555", "7 3 1.5 3"};

// Line widths: one heat exchanger, a fan package or the enclosure alone,
// two heat exchangers; the chosen curve one step wider.
constexpr std::array<double, 3> widths{1.4, 2.2, 3.0};
constexpr double chosen_extra = 0.9;

struct Curve {
    ChartCurve name;
    const Style* style;
    std::size_t width;                         // into widths
    std::vector<std::optional<double>> temps;  // one per heat sample
};

// A step of 1, 2 or 5 times a power of ten, near span / 6.
double nice_step(double span) {
    const double raw = span / 6;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

struct Axis {
    double lo, hi, step;
    double to(double v, double a, double b) const { return a + (v - lo) / (hi - lo) * (b - a); }
};

Axis axis_over(double lo, double hi) {
    if (!(hi - lo > 1e-9)) lo -= 5, hi += 5;
    const double step = nice_step(hi - lo);
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

int decimals_for(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step))); }

void number(std::string& out, double v) { append_fixed(v, 1, out); }

void point(std::string& out, char command, double x, double y) {
    out += command;
    number(out, x);
    out += ',';
    number(out, y);
}

void attr(std::string& out, std::string_view name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    number(out, v);
    out += '"';
}

// anchor: the class "m" (middle), "e" (end) or none (start).
void text(std::string& out, double x, double y, std::string_view cls, std::string_view t) {
    out += "<text";
    attr(out, "x", x);
    attr(out, "y", y);
    if (!cls.empty()) {
        out += " class=\"";
        out += cls;
        out += '"';
    }
    out += '>';
    append_html(t, out);
    out += "</text>";
}

void width_style(std::string& out, double w) {
    out += " style=\"stroke-width:";
    number(out, w);
    out += '"';
}

// The marked point's words beside its figures: what holds the case when
// the point stands on the enclosure alone.
std::string point_note(const sizing::CaseOutcome& o, bool measured_mark, bool enough_alone) {
    if (measured_mark) return " (measured)";
    if (enough_alone) return "";
    switch (o.chosen.kind) {
        case sizing::Chosen::Kind::air_conditioner:
        case sizing::Chosen::Kind::several_air_conditioners: return ", " + std::string(o.ac.designation);
        case sizing::Chosen::Kind::heat_exchanger:
        case sizing::Chosen::Kind::fan_package: return "";
        case sizing::Chosen::Kind::none: break;
    }
    return ", " + std::string(sizing::status_words(o.status));
}

std::string figure(double v, int decimals) {
    std::string t;
    append_fixed(v, decimals, t);
    return t;
}

}  // namespace

void append_chart(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width) {
    const bool by_class = chosen_width == ChosenWidth::chosen_class;
    const sizing::CaseOutcome& f = c.outcome;
    if (f.status == sizing::CaseStatus::not_sized) return;
    const Family family = family_of(c);
    const bool measured = f.path == sizing::TemperaturePath::measured;

    // Heat from no heat (or from the case's, when that is below 0) to twice
    // the case's, on round ticks, with the case's own heat among the samples.
    const double heat = f.heat_watts.to_double();
    const Axis x_axis = axis_over(std::min(0.0, 2 * heat), std::max(heat > 0 ? 2 * heat : 100.0, 0.0));
    std::vector<Single> heats;
    for (int i = 0; i <= intervals; ++i)
        heats.push_back(Single::from_float(static_cast<float>(x_axis.lo + (x_axis.hi - x_axis.lo) * i / intervals)));
    auto at = std::lower_bound(heats.begin(), heats.end(), f.heat_watts,
                               [](Single a, Single b) { return a.to_double() < b.to_double(); });
    std::size_t case_at = static_cast<std::size_t>(at - heats.begin());
    if (at == heats.end() || at->to_double() != heat) heats.insert(at, f.heat_watts);

    std::vector<Curve> curves;
    for (ChartCurve& n : chart_curves(sizing::catalogue, family)) {
        const Style* style = n.product ? &equipment_styles[*n.product % equipment_styles.size()] : &alone_style;
        const std::size_t width = n.units == 2 ? 2 : n.units == 1 ? 0 : 1;
        curves.push_back({std::move(n), style, width, {}});
    }

    // Every point from the sizing core, under the screens' numeric rules.
    const sizing::EnclosureCase core = sizing::curve_case(f);
    for (Curve& cv : curves) cv.temps.reserve(heats.size());
    for (Single h : heats) {
        const sizing::TemperaturesAtHeat t = sizing::temperatures_at_heat(core, h);
        for (Curve& cv : curves) {
            std::optional<Single> v = t.alone;
            if (cv.name.product && family == Family::heat_exchangers && t.hx)
                v = (*t.hx)[*cv.name.product][static_cast<std::size_t>(cv.name.units - 1)];
            else if (cv.name.product && family == Family::fan_packages && t.fan) v = (*t.fan)[*cv.name.product];
            else if (cv.name.product) v.reset();
            cv.temps.push_back(v ? std::optional(v->to_double()) : std::nullopt);
        }
    }

    // The marked point: the case on the curve of the equipment chosen (the
    // enclosure alone when none is, or when only an air conditioner will do);
    // a measured case with no equipment is its measurement.
    std::size_t chosen = 0;
    std::string_view mark_column = batch::column_name(batch::Out::enclosure_temp);
    const auto chosen_kind = f.chosen.kind;
    if (chosen_kind == sizing::Chosen::Kind::heat_exchanger || chosen_kind == sizing::Chosen::Kind::fan_package) {
        const bool hx = chosen_kind == sizing::Chosen::Kind::heat_exchanger;
        const int units = hx ? static_cast<int>(f.chosen.units) : 0;
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (curves[i].name.product == f.chosen.index && curves[i].name.units == units) chosen = i;
        mark_column =
            batch::column_name(hx ? batch::hx_temp_column(f.chosen.index) : batch::fan_temp_column(f.chosen.index));
    }
    const bool on_curve = !(measured && chosen == 0);
    std::optional<double> mark_temp = on_curve ? curves[chosen].temps[case_at] : f.measured_f.to_double();
    if (!on_curve) mark_column = batch::column_name(batch::Out::measured);
    // The enclosure alone is "chosen" only when it needs nothing more.
    const bool enough_alone = f.status == sizing::CaseStatus::sized && !f.cooling && on_curve;
    const bool emphasised = on_curve && (chosen != 0 || enough_alone);

    double y_lo = f.desired_f.to_double(), y_hi = y_lo;
    for (const Curve& cv : curves)
        for (const auto& t : cv.temps)
            if (t) y_lo = std::min(y_lo, *t), y_hi = std::max(y_hi, *t);
    if (mark_temp) y_lo = std::min(y_lo, *mark_temp), y_hi = std::max(y_hi, *mark_temp);
    const Axis y_axis = axis_over(y_lo, y_hi);
    const auto px = [&](double h) { return x_axis.to(h, left, right); };
    const auto py = [&](double t) { return y_axis.to(t, bottom, top); };

    out += "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    append_fixed(view_w, 0, out);
    out += ' ';
    append_fixed(view_h, 0, out);
    out += "\" role=\"img\"><title>Enclosure temperature against the heat inside: ";
    append_html(c.answers.name, out);
    out += "</title>";

    // Grid, ticks and axes.
    out += "<path class=\"grid\" d=\"";
    for (double v = x_axis.lo; v <= x_axis.hi + x_axis.step / 2; v += x_axis.step) {
        point(out, 'M', px(v), top);
        out += 'V';
        number(out, bottom);
    }
    for (double v = y_axis.lo; v <= y_axis.hi + y_axis.step / 2; v += y_axis.step) {
        point(out, 'M', left, py(v));
        out += 'H';
        number(out, right);
    }
    out += "\"/>";
    for (double v = x_axis.lo; v <= x_axis.hi + x_axis.step / 2; v += x_axis.step)
        text(out, px(v), bottom + 14, "m", figure(v, decimals_for(x_axis.step)));
    for (double v = y_axis.lo; v <= y_axis.hi + y_axis.step / 2; v += y_axis.step)
        text(out, left - 5, py(v) + 4, "e", figure(v, decimals_for(y_axis.step)));
    out += "<rect class=\"frame\"";
    attr(out, "x", left), attr(out, "y", top), attr(out, "width", right - left), attr(out, "height", bottom - top);
    out += "/>";
    text(out, (left + right) / 2, bottom + 32, "m", "Heat inside the enclosure [W]");
    out += "<text class=\"m\" transform=\"translate(16 ";
    number(out, (top + bottom) / 2);
    out += ") rotate(-90)\">Enclosure temperature [F]</text>";

    // The desired temperature, then the curves, the chosen one last (on top).
    out += "<path class=\"desired\" d=\"";
    point(out, 'M', left, py(f.desired_f.to_double()));
    out += 'H';
    number(out, right);
    out += "\"/>";
    const auto draw = [&](std::size_t i) {
        const Curve& cv = curves[i];
        out += "<path class=\"";
        out += cv.style->name;
        out += " w";
        out += static_cast<char>('0' + cv.width);
        const bool wider = i == chosen && emphasised;
        if (wider && by_class) out += " chosen";
        out += "\" data-curve=\"";
        out += cv.name.id;
        out += '"';
        if (wider && !by_class) width_style(out, widths[cv.width] + chosen_extra);
        out += " d=\"";
        bool pen_down = false;
        for (std::size_t k = 0; k < heats.size(); ++k) {
            if (!cv.temps[k]) {
                pen_down = false;  // a point that would stop the run is left out
                continue;
            }
            point(out, pen_down ? 'L' : 'M', px(heats[k].to_double()), py(*cv.temps[k]));
            pen_down = true;
        }
        out += "\"/>";
    };
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (i != chosen) draw(i);
    draw(chosen);

    // The case.
    if (mark_temp) {
        const double mx = px(heat), my = py(*mark_temp);
        const std::string temp = batch::figure_text(Single::from_float(static_cast<float>(*mark_temp)));
        out += "<path class=\"guide\" d=\"";
        point(out, 'M', mx, top);
        out += 'V';
        number(out, bottom);
        out += "\"/><circle class=\"mark\" r=\"5\" data-curve=\"";
        if (on_curve) out += curves[chosen].name.id;
        out += "\" data-column=\"";
        out += mark_column;
        out += "\" data-temp=\"";
        append_html(temp, out);
        out += '"';
        attr(out, "cx", mx), attr(out, "cy", my);
        out += "/>";
        const std::string label = temp + " F at " + batch::figure_text(f.heat_watts) + " W" +
                                  (chosen == 0 ? point_note(f, !on_curve, enough_alone) : "");
        const bool to_left = mx > (left + right) / 2;
        text(out, to_left ? mx - 9 : mx + 9, std::max(top + 12, my - 9), to_left ? "label e" : "label", label);
    }

    // Legend: a sample of each line beside its name.
    double ly = top + 8;
    const auto entry = [&](const Style& s, std::string_view width_class, double chosen_line, std::string_view label) {
        out += "<path class=\"";
        out += s.name;
        out += width_class;
        if (chosen_line > 0 && by_class) out += " chosen";
        out += '"';
        if (chosen_line > 0 && !by_class) width_style(out, chosen_line);
        out += " d=\"";
        point(out, 'M', legend_x, ly);
        out += "h36\"/>";
        text(out, legend_x + 44, ly + 4, chosen_line > 0 ? "b" : "", label);
        ly += 19;
    };
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const bool is_chosen = i == chosen && emphasised;
        const char width_class[] = {' ', 'w', static_cast<char>('0' + curves[i].width), '\0'};
        entry(*curves[i].style, width_class, is_chosen ? widths[curves[i].width] + chosen_extra : 0,
              is_chosen ? curves[i].name.label + (enough_alone ? " (enough)" : " (chosen)") : curves[i].name.label);
    }
    entry(desired_style, "", 0, "Desired " + batch::figure_text(f.desired_f) + " F");
    out += "<circle class=\"mark\" r=\"5\"";
    attr(out, "cx", legend_x + 18), attr(out, "cy", ly);
    out += "/>";
    text(out, legend_x + 44, ly + 4, "", measured ? "This case (heat found)" : "This case");
    out += "</svg>";
}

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

void append_chart_style(std::string& out, ChosenWidth chosen_width) {
    out +=
        "svg.chart{font-size:11.5px}svg.chart path{fill:none}svg.chart .m{text-anchor:middle}"
        "svg.chart .e{text-anchor:end}svg.chart .b{font-weight:bold}"
        "svg.chart .grid{stroke:#d0d0d0;stroke-width:.6}svg.chart .frame{fill:none;stroke:#000;stroke-width:1}"
        "svg.chart .guide{stroke:#000;stroke-width:.8;stroke-dasharray:1 2}"
        "svg.chart .mark{fill:#fff;stroke:#000;stroke-width:2}"
        "svg.chart .label{font-size:12px;font-weight:bold;paint-order:stroke;stroke:#fff;stroke-width:3px}";
    const auto style = [&](const Style& s, double width) {
        out += "svg.chart .";
        out += s.name;
        out += "{stroke:";
        out += s.colour;
        if (!s.dash.empty()) {
            out += ";stroke-dasharray:";
            out += s.dash;
        }
        if (width > 0) {
            out += ";stroke-width:";
            number(out, width);
        }
        out += '}';
    };
    style(alone_style, 0);
    for (const Style& s : equipment_styles) style(s, 0);
    style(desired_style, 1.4);
    for (std::size_t w = 0; w < widths.size(); ++w) {
        out += "svg.chart .w";
        out += static_cast<char>('0' + w);
        out += "{stroke-width:";
        number(out, widths[w]);
        out += '}';
    }
    if (chosen_width == ChosenWidth::chosen_class)
        for (std::size_t w = 0; w < widths.size(); ++w) {
            out += "svg.chart .w";
            out += static_cast<char>('0' + w);
            out += ".chosen{stroke-width:";
            number(out, widths[w] + chosen_extra);
            out += '}';
        }
    out += '\n';
}

}  // namespace report
