#include "report/chart_label.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

void place_label(ChartData& chart, const std::vector<std::string>& lines, const PlotBox& box) {
    ChartMark& m = *chart.mark;
    const auto px = [&](double v) { return box.x_at(chart, v); };
    const auto py = [&](double v) { return box.y_at(chart, v); };
    const double mx = px(m.x), my = py(m.y);
    const double line_h = box.label_size * 1.25;
    std::size_t longest = 0;
    for (const std::string& l : lines) {
        // Characters, not bytes: the degree sign and the times sign are two.
        std::size_t n = 0;
        for (unsigned char ch : l) n += (ch & 0xC0) != 0x80;
        longest = std::max(longest, n);
    }
    const double w = static_cast<double>(longest) * box.label_size * 0.62;
    const double h = static_cast<double>(lines.size() - 1) * line_h + box.label_size;

    struct Box {
        double x0, y0, x1, y1;
    };
    // Every stroke in the plot, in view units, with its bounding box: the
    // curves' segments and the levels.
    struct Stroke {
        double ax, ay, bx, by;
        Box bounds;
    };
    std::vector<Stroke> strokes;
    const auto stroke = [&](double ax, double ay, double bx, double by) {
        strokes.push_back({ax, ay, bx, by, {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)}});
    };
    // The curves are straight but where the heater's comes to 0: a run of
    // points in line is one stroke.
    for (const PlottedCurve& cv : chart.curves)
        for (const auto& seg : cv.segments) {
            std::size_t from = 0;
            for (std::size_t k = 2; k <= seg.size(); ++k) {
                const bool in_line =
                    k < seg.size() &&
                    std::abs((px(seg[k - 1].x) - px(seg[from].x)) * (py(seg[k].y) - py(seg[from].y)) -
                             (py(seg[k - 1].y) - py(seg[from].y)) * (px(seg[k].x) - px(seg[from].x))) <
                        0.25 * std::hypot(px(seg[k].x) - px(seg[from].x), py(seg[k].y) - py(seg[from].y));
                if (in_line) continue;
                stroke(px(seg[from].x), py(seg[from].y), px(seg[k - 1].x), py(seg[k - 1].y));
                from = k - 1;
            }
        }
    for (const ChartLevel& l : chart.levels) {
        if (l.on_x) stroke(px(l.value), box.top, px(l.value), box.bottom);
        else stroke(box.left, py(l.value), box.right, py(l.value));
    }
    // The point's own guide line, last: a label may cross it where nothing
    // else is free.
    stroke(mx, box.top, mx, box.bottom);
    const std::size_t without_guide = strokes.size() - 1;
    // Whether the stroke passes through the box (Liang-Barsky): the part of
    // it, from t0 to t1, inside each of the box's four edges in turn. The
    // order of the edges does not matter, so a row of boxes can share the
    // top and bottom edges' part (near_row below).
    const auto clip = [](double p, double q, double& t0, double& t1) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        return t0 <= t1;
    };
    const auto across = [&](const Box& b, const Stroke& s, double& t0, double& t1) {
        if (s.bounds.x1 < b.x0 || s.bounds.x0 > b.x1) return false;
        const double dx = s.bx - s.ax;
        return clip(-dx, s.ax - b.x0, t0, t1) && clip(dx, b.x1 - s.ax, t0, t1);
    };
    const auto down = [&](const Box& b, const Stroke& s, double& t0, double& t1) {
        if (s.bounds.y1 < b.y0 || s.bounds.y0 > b.y1) return false;
        const double dy = s.by - s.ay;
        return clip(-dy, s.ay - b.y0, t0, t1) && clip(dy, b.y1 - s.ay, t0, t1);
    };
    const auto crosses = [&](const Box& b, const Stroke& s) {
        double t0 = 0, t1 = 1;
        return across(b, s, t0, t1) && down(b, s, t0, t1);
    };
    // The strokes through a box, with room of 2 around it; at most `enough`.
    const auto covered = [&](const Box& b, int enough) {
        const Box padded{b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
        int n = 0;
        for (const Stroke& s : strokes)
            if (crosses(padded, s) && ++n >= enough) break;
        return n;
    };
    constexpr int all = 1 << 30;

    constexpr double gap = 9, margin = 3;
    const auto inside = [&](const Box& b) {
        return b.x0 >= box.left + margin && b.x1 <= box.right - margin && b.y0 >= box.top + margin &&
               b.y1 <= box.bottom - margin;
    };
    const bool left_first = mx > (box.left + box.right) / 2;
    std::optional<Box> best;
    int best_cover = 0;
    bool best_end = false;
    for (int step = 0; step < 24 && !(best && best_cover == 0); ++step) {
        // Above and below the point by turns, each further away than the last.
        const double shift = gap + 8.0 * (step / 2);
        const double top = step % 2 == 0 ? my - shift - h : my + shift;
        for (int side = 0; side < 2; ++side) {
            const bool end = (side == 0) == left_first;
            const double x0 = end ? mx - gap - w : mx + gap;
            const Box b{x0, top, x0 + w, top + h};
            if (!inside(b)) continue;
            const int c = covered(b, best ? best_cover : all);
            if (!best || c < best_cover) best = b, best_cover = c, best_end = end;
            if (c == 0) break;
        }
    }
    if (!best || best_cover > 0) {
        // Nowhere beside the point: the free place inside the frame nearest
        // to it, by its distance in steps of 8 (across plus up or down), the
        // first in reading order among the nearest; free of the guide line
        // too where such a place exists. One sweep finds both: a place no
        // nearer than the one found free of everything is not looked at.
        struct Found {
            Box b;
            std::size_t ring;
        };
        std::optional<Found> clear, beside_guide;  // free of everything; crossed by the guide alone
        // The strokes that pass through a row's height, with the part of each
        // that does.
        struct Through {
            const Stroke* s;
            double t0, t1;
        };
        std::vector<Through> near_row;
        near_row.reserve(strokes.size());
        const Stroke& guide_stroke = strokes.back();
        for (double y0 = box.top + margin; y0 + h <= box.bottom - margin; y0 += 6) {
            const double dy = std::max({y0 - my, 0.0, my - (y0 + h)});
            if (clear && static_cast<std::size_t>(dy / 8) >= clear->ring) continue;
            near_row.clear();
            const Box band{0, y0 - 2, 0, y0 + h + 2};
            for (std::size_t i = 0; i < without_guide; ++i) {
                Through t{&strokes[i], 0, 1};
                if (down(band, strokes[i], t.t0, t.t1)) near_row.push_back(t);
            }
            for (double x0 = box.left + margin; x0 + w <= box.right - margin; x0 += 10) {
                const Box b{x0, y0, x0 + w, y0 + h};
                const double dx = std::max({b.x0 - mx, 0.0, mx - b.x1});
                const auto ring = static_cast<std::size_t>((dx + dy) / 8);
                if (clear && ring >= clear->ring) continue;
                const Box padded{b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
                bool hit = false;
                for (Through t : near_row)
                    if ((hit = across(padded, *t.s, t.t0, t.t1))) break;
                if (hit) continue;
                if (!crosses(padded, guide_stroke)) clear = Found{b, ring};
                else if (!beside_guide || ring < beside_guide->ring) beside_guide = Found{b, ring};
            }
        }
        if (clear || beside_guide) best = (clear ? clear : beside_guide)->b, best_cover = 0, best_end = false;
    }
    if (!best) {
        // Wider than the frame: from its left edge, at the top.
        best = Box{box.left + margin, box.top + margin, box.left + margin + w, box.top + margin + h};
        best_end = false;
    }
    const double ax = best_end ? best->x1 : best->x0, ay = best->y0 + box.label_size * 0.8;
    m.label_end = best_end;
    m.label_x = chart.x.lo + (ax - box.left) / (box.right - box.left) * (chart.x.hi - chart.x.lo);
    m.label_y = chart.y.lo + (box.bottom - ay) / (box.bottom - box.top) * (chart.y.hi - chart.y.lo);
}

}  // namespace report
