/*
 * Draws a case's charts as inline SVG and writes the stylesheet they rely on. append_chart_svg
 * maps values to view units through the plot box, then appends grid, axes, levels, curves, the
 * case's mark, legend and notes, where later elements paint over earlier ones. Numbers pass
 * through Piece, a small buffer that reaches the output string when flushed, so direct appends
 * must wait until the Piece is gone. The drawing and append_chart_style must be given the same
 * ChosenWidth, or the chosen curve loses its extra width.
 */
#include "report/chart.hpp"

#include <array>

#include "report/html_text.hpp"

namespace report {

namespace {

// The view box; the plot area (plot_box) leaves room for the tick labels to
// its left and below, and the legend stands to its right.
constexpr double view_w = 740;
// Line samples run 36 units from here and names start 44 units in, at 550, which leaves 190 units
// up to the view's edge at 740.
constexpr double legend_x = 506;
// Holds the tick labels, 14 below the plot, and the axis title, 32 below it.
constexpr double below_plot = 42;

// One stroke style, written out by append_chart_style as a CSS rule; curves and levels refer to it
// by its class name.
struct Style {
    std::string_view name;  // the class
    std::string_view colour;
    std::string_view dash;  // empty: solid
};

// Colours from a palette that colour-blind readers tell apart, each with its
// own dash pattern for print.
constexpr std::array<Style, 6> styles{{
    {"e0", "#E69F00", "9 4"},
    {"e1", "#009E73", "3 3"},
    {"e2", "#0072B2", "12 3 3 3"},
    {"e3", "#CC79A7", "1.5 3"},
    {"alone", "#000", ""},
    {"desired", "#555", "7 3 1.5 3"},
}};

// Line widths w0..w2; the chosen curve one step wider.
constexpr std::array<double, 3> widths{1.4, 2.2, 3.0};
// Used both for the inline style and for the .chosen rules, so the two ways of widening agree:
// width 1 becomes 2.2 + 0.9 = 3.1.
constexpr double chosen_extra = 0.9;

// A run of the drawing put together on the stack and appended at once, so
// that a number costs no append of its own: a chart writes hundreds.
class Piece {
public:
    explicit Piece(std::string& out) : out_(out) {}
    // A copy would hold the same pending text and write it a second time, and its at_ would point
    // into the other object's buffer.
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;
    // Pending text reaches the string here at the latest. While a Piece lives, nothing else may
    // append to the same string, or the parts come out in the wrong order.
    ~Piece() { flush(); }

    Piece& operator<<(std::string_view t) {
        // Text that does not fit flushes what is held first, which keeps the order. With 1000
        // bytes held, a 100-byte text sends out the 1000 and is then buffered; a text above 1024
        // bytes goes straight to the string.
        if (t.size() > room()) {
            flush();
            if (t.size() > sizeof buf_) {
                out_ += t;
                return *this;
            }
        }
        at_ = std::copy(t.begin(), t.end(), at_);
        return *this;
    }
    Piece& operator<<(char c) {
        if (room() == 0) flush();
        *at_++ = c;
        return *this;
    }
    // One decimal: a tenth of a view unit is finer than any drawing shows.
    Piece& number(double v, int decimals = 1) {
        // put_fixed writes directly into the buffer, so fixed_room bytes must be free beforehand.
        if (room() < fixed_room) flush();
        at_ = put_fixed(v, decimals, at_);
        return *this;
    }
    Piece& point(char command, double x, double y) {
        *this << command;
        // The comma separates x from y; the next command letter ends y, so points need no space
        // between them.
        number(x) << ',';
        return number(y);
    }

private:
    std::size_t room() const { return static_cast<std::size_t>(buf_ + sizeof buf_ - at_); }
    void flush() {
        out_.append(buf_, static_cast<std::size_t>(at_ - buf_));
        at_ = buf_;
    }
    std::string& out_;
    char buf_[1024];
    char* at_ = buf_;
};

// The temporary Piece is flushed at the end of the statement, so the caller may append to out
// directly afterwards.
void number(std::string& out, double v) { Piece(out).number(v); }

void point(std::string& out, char command, double x, double y) { Piece(out).point(command, x, y); }

void attr(std::string& out, std::string_view name, double v) {
    Piece p(out);
    p << ' ' << name << "=\"";
    p.number(v) << '"';
}

// The value is escaped, so a quote in it cannot end the attribute; the name is written as it is.
void attr(std::string& out, std::string_view name, std::string_view v) {
    out += ' ';
    out += name;
    out += "=\"";
    append_html(v, out);
    out += '"';
}

// The start tag of a text at x, y; cls: "m" (middle), "e" (end), "b"
// (bold), "label"... or none (start).
Piece& text_tag(Piece& p, double x, double y, std::string_view cls) {
    p << "<text x=\"";
    p.number(x) << "\" y=\"";
    p.number(y) << '"';
    if (!cls.empty()) p << " class=\"" << cls << '"';
    return p << '>';
}

void text(std::string& out, double x, double y, std::string_view cls, std::string_view t) {
    {
        // The inner block ends the Piece, and so flushes the start tag, before the text is
        // appended to the same string.
        Piece p(out);
        text_tag(p, x, y, cls);
    }
    append_html(t, out);
    out += "</text>";
}

// A tick's number as its text: digits, a sign and a point need no escaping.
void tick_label(std::string& out, double x, double y, std::string_view cls, double v, int decimals) {
    Piece p(out);
    text_tag(p, x, y, cls).number(v, decimals) << "</text>";
}

std::string axis_title(const ChartAxis& a) { return a.title + " (" + a.unit + ")"; }

}  // namespace

void append_chart_svg(const ChartData& chart, std::string_view name, std::string& out, ChosenWidth chosen_width) {
    const bool by_class = chosen_width == ChosenWidth::chosen_class;
    const PlotBox box = plot_box(chart.kind);
    // The height follows the plot box of this kind of chart, while the width is fixed.
    const double view_h = box.bottom + below_plot;
    const auto px = [&](double v) { return box.x_at(chart, v); };
    const auto py = [&](double v) { return box.y_at(chart, v); };
    bool any_chosen = false;
    // Needed before any curve is drawn: the others are faded when one is chosen, and all keep full
    // strength when none is.
    for (const PlottedCurve& cv : chart.curves) any_chosen |= cv.chosen;

    out += "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    append_fixed(view_w, 0, out);
    out += ' ';
    append_fixed(view_h, 0, out);
    out += "\" role=\"img\" data-kind=\"";
    out += chart.kind == ChartData::Kind::heater ? "heater" : "cooling";
    out += "\"><title>";
    append_html(chart.title, out);
    out += ": ";
    append_html(name, out);
    out += "</title>";

    // Grid, ticks and axes.
    {
        Piece p(out);
        // All grid lines share one path: each tick adds a move and a vertical or horizontal line
        // across the plot, such as "M100.0,20.0V300.0".
        p << "<path class=\"grid\" d=\"";
        for (double v : chart.x.ticks) {
            p.point('M', px(v), box.top) << 'V';
            p.number(box.bottom);
        }
        for (double v : chart.y.ticks) {
            p.point('M', box.left, py(v)) << 'H';
            p.number(box.right);
        }
        p << "\"/>";
    }
    for (double v : chart.x.ticks) tick_label(out, px(v), box.bottom + 14, "m", v, chart.x.decimals);
    // The labels end 5 units left of the plot, and the 4 units down bring the text's baseline to
    // where its middle sits about level with the tick.
    for (double v : chart.y.ticks) tick_label(out, box.left - 5, py(v) + 4, "e", v, chart.y.decimals);
    out += "<rect class=\"frame\"";
    attr(out, "x", box.left), attr(out, "y", box.top), attr(out, "width", box.right - box.left),
        attr(out, "height", box.bottom - box.top);
    out += "/>";
    text(out, (box.left + box.right) / 2, box.bottom + 32, "m", axis_title(chart.x));
    // The translation comes first, so the title turns about its own middle point, 16 units from
    // the left edge and halfway up the plot.
    out += "<text class=\"m\" transform=\"translate(16 ";
    number(out, (box.top + box.bottom) / 2);
    out += ") rotate(-90)\">";
    append_html(axis_title(chart.y), out);
    out += "</text>";

    // The levels, then the curves, the chosen one last (on top).
    for (const ChartLevel& l : chart.levels) {
        out += "<path class=\"";
        out += l.style;
        out += "\" data-level=\"";
        out += l.id;
        out += "\" d=\"";
        // A level on the x axis is a vertical line through the whole plot; any other is a
        // horizontal one.
        if (l.on_x) {
            point(out, 'M', px(l.value), box.top);
            out += 'V';
            number(out, box.bottom);
        } else {
            point(out, 'M', box.left, py(l.value));
            out += 'H';
            number(out, box.right);
        }
        out += "\"/>";
    }
    // Opens a path and its class attribute, and leaves the tag open for the caller's further
    // attributes. The legend uses it too, so a sample looks like its curve.
    const auto classes = [&](const PlottedCurve& cv) {
        out += "<path class=\"";
        out += cv.style;
        out += " w";
        // Makes one digit, and wider uses the same number as an index into widths, so cv.width
        // must lie between 0 and 2.
        out += static_cast<char>('0' + cv.width);
        if (cv.chosen && by_class) out += " chosen";
        if (!cv.chosen && any_chosen) out += " other";
        out += '"';
    };
    // Inline width for the chosen curve, left out when the stylesheet's .chosen rules do the
    // widening.
    const auto wider = [&](const PlottedCurve& cv) {
        if (!cv.chosen || by_class) return;
        out += " style=\"stroke-width:";
        number(out, widths[static_cast<std::size_t>(cv.width)] + chosen_extra);
        out += '"';
    };
    const auto draw = [&](const PlottedCurve& cv) {
        classes(cv);
        attr(out, "data-curve", cv.id);
        wider(cv);
        // Created after the calls above, which append to out themselves; an earlier Piece would
        // put its text after theirs.
        Piece p(out);
        p << " d=\"";
        // Each segment begins with its own move, so gaps between segments stay open instead of
        // being bridged by a line.
        for (const auto& seg : cv.segments)
            for (std::size_t k = 0; k < seg.size(); ++k) p.point(k == 0 ? 'M' : 'L', px(seg[k].x), py(seg[k].y));
        p << "\"/>";
    };
    // Two passes: SVG paints in document order, so the chosen curve drawn in the second lies over
    // the others.
    for (const PlottedCurve& cv : chart.curves)
        if (!cv.chosen) draw(cv);
    for (const PlottedCurve& cv : chart.curves)
        if (cv.chosen) draw(cv);

    // The case.
    if (chart.mark) {
        const ChartMark& m = *chart.mark;
        const double mx = px(m.x), my = py(m.y);
        // A dotted line through the plot's full height at the case's x, with the circle written
        // after it so that it covers the line.
        out += "<path class=\"guide\" d=\"";
        point(out, 'M', mx, box.top);
        out += 'V';
        number(out, box.bottom);
        out += "\"/><circle class=\"mark\" r=\"5\"";
        attr(out, "data-curve", m.curve);
        attr(out, "data-column", m.column);
        // The figure's attribute is named by the chart's kind, watts for a heater and temperature
        // for cooling.
        attr(out, chart.kind == ChartData::Kind::heater ? "data-watts" : "data-temp", m.figure);
        attr(out, "cx", mx), attr(out, "cy", my);
        out += "/>";
        const double lx = px(m.label_x);
        double ly = py(m.label_y);
        std::string_view rest = m.label;
        // One text element per line of the label, as SVG text does not break at a newline. Without
        // a newline, nl is npos, substr takes all that is left and the loop ends after drawing it.
        while (true) {
            const std::size_t nl = rest.find('\n');
            text(out, lx, ly, m.label_end ? "label e" : "label", rest.substr(0, nl));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
            ly += box.label_size * 1.25;
        }
    }

    // Legend: a sample of each line drawn beside its name.
    double ly = box.top + 8;
    const auto sample = [&](double y) {
        out += " d=\"";
        point(out, 'M', legend_x, y);
        out += "h36\"/>";
    };
    for (const PlottedCurve& cv : chart.curves) {
        classes(cv);
        wider(cv);
        sample(ly);
        text(out, legend_x + 44, ly + 4, cv.chosen ? "b" : "", cv.label);
        ly += 19;
    }
    for (const ChartLevel& l : chart.levels) {
        out += "<path class=\"";
        out += l.style;
        out += '"';
        sample(ly);
        text(out, legend_x + 44, ly + 4, "", l.label);
        ly += 19;
    }
    if (chart.mark) {
        out += "<circle class=\"mark\" r=\"5\"";
        // 18 units in is the middle of the 36-unit samples above.
        attr(out, "cx", legend_x + 18), attr(out, "cy", ly);
        out += "/>";
        text(out, legend_x + 44, ly + 4, "", chart.mark->legend);
        ly += 19;
    }
    // The notes under the legend, a line each, wrapped at the view's edge.
    for (const std::string& n : chart.notes) {
        std::string_view rest = n;
        constexpr std::size_t per_line = 36;
        // A small gap before each note; its wrapped lines then follow 15 units apart.
        ly += 4;
        while (!rest.empty()) {
            std::size_t cut = rest.size();
            if (cut > per_line) {
                // Breaks at the last space at or before position 36. With spaces at 30 and 40 in a
                // 50-character note, the first line takes 30 characters and the rest goes on the
                // next.
                cut = rest.rfind(' ', per_line);
                // With no space to break at, or one at the very start, a full 36 are taken; a cut
                // of 0 would never shorten rest and the loop would not end.
                if (cut == std::string_view::npos || cut == 0) cut = per_line;
            }
            text(out, legend_x, ly + 4, "note", rest.substr(0, cut));
            // Drops the space the line was broken at, so the next line starts flush.
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            ly += 15;
        }
    }
    out += "</svg>";
}

void append_charts(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width, ChartUnits units) {
    for (const ChartData& chart : case_charts(c, units)) append_chart_svg(chart, c.answers.name, out, chosen_width);
}

void append_chart(const batch::SizedCase& c, std::string& out, ChosenWidth chosen_width, ChartUnits units) {
    const std::vector<ChartData> charts = case_charts(c, units);
    // Draws the first chart alone, and appends nothing when the case has none.
    if (!charts.empty()) append_chart_svg(charts.front(), c.answers.name, out, chosen_width);
}

void append_chart_style(std::string& out, ChosenWidth chosen_width) {
    out +=
        "svg.chart{font-size:11.5px}svg.chart path{fill:none}svg.chart .m{text-anchor:middle}"
        "svg.chart .e{text-anchor:end}svg.chart .b{font-weight:bold}svg.chart .note{font-size:10.5px;fill:#333}"
        "svg.chart .grid{stroke:#d0d0d0;stroke-width:.6}svg.chart .frame{fill:none;stroke:#000;stroke-width:1}"
        "svg.chart .guide{stroke:#000;stroke-width:.8;stroke-dasharray:1 2}"
        "svg.chart .mark{fill:#fff;stroke:#000;stroke-width:2}svg.chart .other{stroke-opacity:.55}"
        "svg.chart .label{font-size:12px;font-weight:bold;paint-order:stroke;stroke:#fff;stroke-width:3px}"
        // The heater's chart is the second of its case: in print it gives up
        // height so that the case keeps its page.
        "@media print{svg.chart[data-kind=heater]{max-height:40mm}svg.chart:has(+svg.chart){max-height:62mm}}";
    for (const Style& s : styles) {
        out += "svg.chart .";
        out += s.name;
        out += "{stroke:";
        out += s.colour;
        if (!s.dash.empty()) {
            out += ";stroke-dasharray:";
            out += s.dash;
        }
        // Level paths carry no w class, so this style brings its own width. The w rules below have
        // the same specificity and come later, so they win on a path that has both.
        if (s.name == "desired") out += ";stroke-width:1.4";
        out += '}';
    }
    for (std::size_t w = 0; w < widths.size(); ++w) {
        out += "svg.chart .w";
        out += static_cast<char>('0' + w);
        out += "{stroke-width:";
        number(out, widths[w]);
        out += '}';
    }
    // Two classes on one element outrank the plain .w rules, giving 2.3, 3.1 and 3.9 for the
    // chosen curve.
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
