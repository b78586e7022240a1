/*
 * Serialises one chart as a single JSON object, appended to the caller's string in one forward
 * pass with no tree built first. The helpers each append one piece, and append_chart_json calls
 * them in the order the members appear in the output. Commas and brackets are written by hand, so
 * a member added, moved or removed must keep the separators around it right.
 */
#include "report/chart_json.hpp"

#include "batch/jsonl_writer.hpp"
#include "report/html_text.hpp"

namespace report {

namespace {

// Numbers with a fixed number of decimals: enough for a drawing, and the
// same text on every platform.
void number(double v, std::string& out) { append_fixed(v, 3, out); }

// Writes k unescaped, so it must be plain text with no quote or backslash, as the literals passed
// here are. The colon is included: a value has to follow at once.
void key(std::string_view k, std::string& out) {
    out += '"';
    out += k;
    out += "\":";
}

void string(std::string_view v, std::string& out) { batch::append_json_string(v, out); }

void axis(const ChartAxis& a, std::string& out) {
    out += '{';
    // The comma operator runs each line left to right, so key, value and separator land in that
    // order.
    key("title", out), string(a.title, out), out += ',';
    key("unit", out), string(a.unit, out), out += ',';
    key("lo", out), number(a.lo, out), out += ',';
    key("hi", out), number(a.hi, out), out += ',';
    key("ticks", out), out += '[';
    for (std::size_t i = 0; i < a.ticks.size(); ++i) {
        // The separator goes before every element but the first, so an empty list comes out as []
        // and none ends in a comma.
        if (i) out += ',';
        number(a.ticks[i], out);
    }
    out += "],";
    key("decimals", out), out += std::to_string(a.decimals);
    out += '}';
}

}  // namespace

// Text already in out is kept; a caller joining several charts adds its own separators.
void append_chart_json(const ChartData& chart, std::string& out) {
    out += '{';
    key("kind", out), string(chart.kind == ChartData::Kind::heater ? "heater" : "cooling", out), out += ',';
    key("title", out), string(chart.title, out), out += ',';
    key("x", out), axis(chart.x, out), out += ',';
    key("y", out), axis(chart.y, out), out += ',';
    key("levels", out), out += '[';
    for (std::size_t i = 0; i < chart.levels.size(); ++i) {
        const ChartLevel& l = chart.levels[i];
        if (i) out += ',';
        out += '{';
        key("id", out), string(l.id, out), out += ',';
        key("label", out), string(l.label, out), out += ',';
        key("style", out), string(l.style, out), out += ',';
        key("axis", out), string(l.on_x ? "x" : "y", out), out += ',';
        key("value", out), number(l.value, out);
        out += '}';
    }
    out += "],";
    key("curves", out), out += '[';
    for (std::size_t i = 0; i < chart.curves.size(); ++i) {
        const PlottedCurve& c = chart.curves[i];
        if (i) out += ',';
        out += '{';
        key("id", out), string(c.id, out), out += ',';
        key("label", out), string(c.label, out), out += ',';
        key("style", out), string(c.style, out), out += ',';
        key("width", out), out += std::to_string(c.width), out += ',';
        key("chosen", out), out += c.chosen ? "true," : "false,";
        key("clipped", out), out += c.clipped ? "true," : "false,";
        // Three levels deep: segments, points, then [x,y] in axis units. Two segments of two
        // points give [[[x,y],[x,y]],[[x,y],[x,y]]], and the gap between them must stay undrawn.
        key("segments", out), out += '[';
        for (std::size_t s = 0; s < c.segments.size(); ++s) {
            if (s) out += ',';
            out += '[';
            for (std::size_t k = 0; k < c.segments[s].size(); ++k) {
                if (k) out += ',';
                out += '[';
                number(c.segments[s][k].x, out);
                out += ',';
                number(c.segments[s][k].y, out);
                out += ']';
            }
            out += ']';
        }
        out += "]}";
    }
    out += "],";
    key("mark", out);
    // The key is written either way, with null for a chart without a mark.
    if (!chart.mark) {
        out += "null";
    } else {
        const ChartMark& m = *chart.mark;
        out += '{';
        key("x", out), number(m.x, out), out += ',';
        key("y", out), number(m.y, out), out += ',';
        key("figure", out), string(m.figure, out), out += ',';
        key("column", out), string(m.column, out), out += ',';
        key("curve", out), string(m.curve, out), out += ',';
        // A label of several lines holds '\n', which JSON forbids raw inside a string, so it needs
        // the escaping path.
        key("label", out), string(m.label, out), out += ',';
        key("legend", out), string(m.legend, out), out += ',';
        key("label_at", out), out += '{';
        key("x", out), number(m.label_x, out), out += ',';
        key("y", out), number(m.label_y, out), out += ',';
        key("anchor", out), string(m.label_end ? "end" : "start", out);
        // Closes label_at, then the mark.
        out += "}}";
    }
    // Shared by both branches, so it follows null and the object alike.
    out += ',';
    key("notes", out), out += '[';
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        if (i) out += ',';
        string(chart.notes[i], out);
    }
    out += "]}";
}

}  // namespace report
