// A chart drawn from the module's chart data (axes, curves as point lists,
// levels, the case's mark), at the width it is given: its text stays at
// 13 px whatever the width, the legend is a list beside or below it whose
// curves can be hidden, and the mark's label is placed inside the plot.
const SVG = "http://www.w3.org/2000/svg";
const FONT = 13; // px, as the rest of the page's small text

// A label's width in pixels, measured in the page's bold font (once a text).
let measure = null;
const widths = new Map();
function textWidth(text) {
  if (!measure) {
    measure = document.createElement("canvas").getContext("2d");
    measure.font = `bold ${FONT}px ${getComputedStyle(document.body).fontFamily}`;
  }
  if (!widths.has(text)) {
    if (widths.size > 500) widths.clear();
    widths.set(text, measure ? measure.measureText(text).width : text.length * 0.6 * FONT);
  }
  return widths.get(text);
}
const MARGIN = { left: 50, right: 14, top: 12, bottom: 44 };

// A part of the drawing described: its tag, attributes (as texts) and
// children, parts or { text }. One shared append, not one made per part.
class Part {
  constructor(ns, tag, attributes, text) {
    for (const name in attributes) attributes[name] = String(attributes[name]);
    this.ns = ns;
    this.tag = tag;
    this.attributes = attributes;
    this.children = text ? [{ text }] : [];
  }

  append(...more) {
    this.children.push(...more);
  }
}
const node = (ns, tag, attributes, text) => new Part(ns, tag, attributes, text);
const svgElement = (tag, attributes, text) => node(SVG, tag, attributes, text);
const htmlElement = (tag, text = "", attributes = {}) => node("http://www.w3.org/1999/xhtml", tag, attributes, text);

const round = (v) => Math.round(v * 10) / 10;

// The plot's frame in pixels for a drawing width wide, and the two scales.
function geometry(data, wide) {
  const width = Math.max(260, Math.round(wide));
  const height = Math.round(Math.min(380, Math.max(240, width * 0.62)));
  const plot = { x: MARGIN.left, y: MARGIN.top, w: width - MARGIN.left - MARGIN.right,
    h: height - MARGIN.top - MARGIN.bottom };
  const sx = (v) => round(plot.x + ((v - data.x.lo) / (data.x.hi - data.x.lo)) * plot.w);
  const sy = (v) => round(plot.y + plot.h - ((v - data.y.lo) / (data.y.hi - data.y.lo)) * plot.h);
  return { width, height, plot, sx, sy };
}

const tickText = (axis, v) => v.toFixed(axis.decimals ?? 0);
const axisTitle = (axis) => (axis.unit ? `${axis.title} [${axis.unit}]` : axis.title);

function curveClass(curve, anyChosen) {
  const weight = `w${curve.width ?? 1}`;
  return `${curve.style} ${weight}${curve.chosen ? " chosen" : anyChosen ? " other" : ""}`;
}

// The label's place: the first tried wholly inside the plot and clear of
// every line drawn, on one line or else broken after its commas; else the
// first inside. y is its first line's baseline.
function placeLabel(text, mx, my, g, paths, guide) {
  // The module breaks a long label where it may; on one line where it fits.
  const oneLine = [text.replace(/\n/g, " ")];
  const broken = text.includes("\n") ? text.split("\n") : text.split(/(?<=,) /);
  const gap = 9;
  const left = g.plot.x + 4;
  const right = g.plot.x + g.plot.w - 4;
  const inside = (b) => b.x0 >= g.plot.x + 2 && b.x1 <= g.plot.x + g.plot.w - 2 && b.y0 >= g.plot.y + 2 &&
    b.y1 <= g.plot.y + g.plot.h - 2;
  // Clear of the guide as well where it can be, else of the curves and levels
  // alone: each pass its lines and whether the guide counts.
  const passes = [];
  for (const lines of broken.length > 1 ? [oneLine, broken] : [oneLine]) passes.push([lines, true]);
  for (const lines of broken.length > 1 ? [oneLine, broken] : [oneLine]) passes.push([lines, false]);
  // Beside the mark first, then against either side of the plot, at a few
  // heights above and below it. Tried in one box, not a box made per try:
  // a key tries dozens.
  const xs = [mx + gap, mx - gap, left, right];
  const anchors = ["start", "end", "start", "end"];
  const b = { x0: 0, x1: 0, y0: 0, y1: 0 };
  let first = null;
  for (const [lines, withGuide] of passes) {
    const w = Math.max(...lines.map(textWidth));
    const h = lines.length * (FONT + 2);
    for (const y of [my - gap - h + FONT, my + gap + FONT, my - gap - h - FONT, my + gap + 2 * FONT + h]) {
      for (let k = 0; k < 4; ++k) {
        const x = xs[k];
        const anchor = anchors[k];
        b.x0 = anchor === "start" ? x : x - w;
        b.x1 = anchor === "start" ? x + w : x;
        b.y0 = y - FONT;
        b.y1 = y - FONT + h + 3;
        if (!inside(b)) continue;
        if (clearOf(paths, b) && (!withGuide || lineClear(guide, b))) return { x: round(x), y: round(y), anchor, lines };
        first ??= { x: round(x), y: round(y), anchor, lines };
      }
    }
  }
  if (first) return first;
  const [x, y] = clampedTry([mx + gap, my - gap], Math.max(...broken.map(textWidth)), g);
  return { x: round(x), y: round(y), anchor: "start", lines: broken };
}

// Whether any of the lines (each a list of points) meets the box; whether one does.
function clearOf(lines, b) {
  for (const points of lines) if (!lineClear(points, b)) return false;
  return true;
}
function lineClear(points, b) {
  for (let i = 1; i < points.length; ++i) if (crosses(points[i - 1], points[i], b)) return false;
  return true;
}

// Whether the segment from p to q meets the box (clipped against its four
// sides, Liang-Barsky), without making anything: it runs for every try.
function crosses(p, q, b) {
  const px = p[0];
  const py = p[1];
  const dx = q[0] - px;
  const dy = q[1] - py;
  let t0 = 0;
  let t1 = 1;
  for (let side = 0; side < 4; ++side) {
    const d = side === 0 ? -dx : side === 1 ? dx : side === 2 ? -dy : dy;
    const to = side === 0 ? px - b.x0 : side === 1 ? b.x1 - px : side === 2 ? py - b.y0 : b.y1 - py;
    if (d === 0) {
      if (to < 0) return false;
      continue;
    }
    const t = to / d;
    if (d < 0) t0 = Math.max(t0, t);
    else t1 = Math.min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

function clampedTry([x, y], w, g) {
  const left = Math.min(Math.max(x, g.plot.x + 2), g.plot.x + g.plot.w - 2 - w);
  return [Math.max(left, g.plot.x + 2), Math.min(Math.max(y, g.plot.y + FONT + 2), g.plot.y + g.plot.h - 4)];
}

// The drawing of one chart: an svg element.
export function chartSvg(data, wide, hidden = new Set()) {
  const g = geometry(data, wide);
  const { plot, sx, sy } = g;
  const svg = svgElement("svg", { class: "chart drawn", viewBox: `0 0 ${g.width} ${g.height}`, width: g.width,
    height: g.height, role: "img", "aria-label": data.title, style: `font-size: ${FONT}px;` });
  const grid = [];
  for (const v of data.x.ticks) grid.push(`M${sx(v)},${plot.y}V${plot.y + plot.h}`);
  for (const v of data.y.ticks) grid.push(`M${plot.x},${sy(v)}H${plot.x + plot.w}`);
  svg.append(svgElement("path", { class: "grid", d: grid.join("") }));
  // Each kind of part in a group of its own: a tick more on one axis
  // leaves the nodes of every other part as they were.
  const group = (parts) => {
    const g = svgElement("g", {});
    g.append(...parts);
    svg.append(g);
  };
  group(data.x.ticks.map((v) =>
    svgElement("text", { x: sx(v), y: plot.y + plot.h + FONT + 3, class: "m" }, tickText(data.x, v))));
  group(data.y.ticks.map((v) => svgElement("text", { x: plot.x - 5, y: sy(v) + FONT / 3, class: "e" }, tickText(data.y, v))));
  svg.append(svgElement("text", { x: round(plot.x + plot.w / 2), y: g.height - 6, class: "m" }, axisTitle(data.x)));
  svg.append(svgElement("text", { class: "m", transform: `translate(${FONT} ${round(plot.y + plot.h / 2)}) rotate(-90)` },
    axisTitle(data.y)));

  // Every line drawn, in pixels: the mark's label keeps off them.
  const drawn = [];
  group((data.levels ?? []).map((level) => {
    const ends = level.axis === "x" ? [[sx(level.value), plot.y], [sx(level.value), plot.y + plot.h]]
      : [[plot.x, sy(level.value)], [plot.x + plot.w, sy(level.value)]];
    drawn.push(ends);
    return svgElement("path", { class: level.style, "data-level": level.id,
      d: `M${ends[0][0]},${ends[0][1]}L${ends[1][0]},${ends[1][1]}` });
  }));
  const anyChosen = (data.curves ?? []).some((c) => c.chosen);
  // The chosen curve last, over the others.
  const curves = [...(data.curves ?? [])].sort((a, b) => Number(a.chosen) - Number(b.chosen));
  const paths = [];
  for (const curve of curves) {
    if (hidden.has(curve.id)) continue;
    for (const segment of curve.segments) {
      const points = segment.map(([x, y]) => [sx(x), sy(y)]);
      drawn.push(points);
      paths.push(svgElement("path", { class: curveClass(curve, anyChosen), "data-curve": curve.id,
        d: points.map(([x, y], i) => `${i ? "L" : "M"}${x},${y}`).join("") }));
    }
  }
  group(paths);
  const mark = data.mark;
  const marked = [];
  if (mark) {
    const mx = sx(mark.x);
    const my = sy(mark.y);
    marked.push(svgElement("path", { class: "guide", d: `M${mx},${plot.y}V${plot.y + plot.h}` }));

    marked.push(svgElement("circle", { class: "mark", r: 5, cx: mx, cy: my, "data-curve": mark.curve ?? "",
      "data-column": mark.column ?? "", "data-temp": mark.figure ?? "" }));
    const at = placeLabel(mark.label, mx, my, g, drawn, [[mx, plot.y], [mx, plot.y + plot.h]]);
    const label = svgElement("text", { x: at.x, y: at.y, class: `label${at.anchor === "end" ? " e" : ""}` });
    at.lines.forEach((line, i) => label.append(svgElement("tspan", { x: at.x, dy: i ? FONT + 2 : 0 }, line)));
    marked.push(label);
  }
  group(marked);
  svg.append(svgElement("rect", { class: "frame", x: plot.x, y: plot.y, width: plot.w, height: plot.h }));
  return svg;
}

function swatch(className, isMark) {
  const svg = svgElement("svg", { class: "chart swatch", viewBox: "0 0 36 12", width: 36, height: 12,
    "aria-hidden": "true" });
  svg.append(isMark ? svgElement("circle", { class: "mark", r: 4, cx: 18, cy: 6 })
    : svgElement("path", { class: className, d: "M1,6H35" }));
  return svg;
}

// The legend: the curves in order (each a button that hides or shows it),
// then the levels, then the mark.
export function chartLegend(data, hidden) {
  const anyChosen = (data.curves ?? []).some((c) => c.chosen);
  const items = (data.curves ?? []).map((curve) => {
    const button = htmlElement("button", "", { type: "button", "data-curve": curve.id,
      "aria-pressed": String(!hidden.has(curve.id)) });
    button.append(swatch(curveClass(curve, anyChosen)), { text: curve.label });
    if (curve.chosen) button.attributes.class = "chosen-entry";
    const li = htmlElement("li");
    li.append(button);
    return li;
  });
  for (const level of data.levels ?? []) {
    const li = htmlElement("li");
    li.append(swatch(level.style), { text: level.label });
    items.push(li);
  }
  if (data.mark) {
    const li = htmlElement("li");
    li.append(swatch("", true), { text: data.mark.legend });
    items.push(li);
  }
  return items;
}

// The legend beside the plot where there is room, below it otherwise.
const LEGEND_BESIDE = 560;
const LEGEND_WIDE = 190 + 12; // its column and the gap (style.css)

let shownParts = []; // the description drawn in the box, which starts empty

// A legend as described for the key before, while what it shows is the
// same: a key typed moves the curves, not their names.
let legendsShown = []; // per chart: { data, hidden, legend }
const sameEntries = (a = [], b = [], fields) => a.length === b.length && a.every((x, i) => fields.every((f) => x[f] === b[i][f]));
function legendOf(data, hidden, i) {
  const had = legendsShown[i];
  const hiddenNow = [...hidden].join(",");
  if (!had || had.hidden !== hiddenNow || had.data.title !== data.title || had.data.mark?.legend !== data.mark?.legend ||
      !sameEntries(had.data.curves, data.curves, ["id", "label", "style", "width", "chosen"]) ||
      !sameEntries(had.data.levels, data.levels, ["style", "label"])) {
    const legend = htmlElement("ul", "", { class: "chart-legend", "aria-label": `Legend: ${data.title}` });
    legend.append(...chartLegend(data, hidden));
    legendsShown[i] = { data, hidden: hiddenNow, legend };
  }
  legendsShown[i].data = data;
  return legendsShown[i].legend;
}

// Draws the charts' data into the figure: each chart, its legend and notes.
export function drawCharts(box, charts, hidden, boxWide) {
  const wide = boxWide || 600;
  const beside = wide >= LEGEND_BESIDE;
  const parts = charts.map((data, i) => {
    const one = htmlElement("div", "", { class: beside ? "chart-one beside" : "chart-one" });
    const plotWide = beside ? wide - LEGEND_WIDE : wide;
    one.append(chartSvg(data, plotWide, hidden), legendOf(data, hidden, i));
    for (const note of data.notes ?? []) one.append(htmlElement("p", note, { class: "chart-note" }));
    return one;
  });
  morphChildren(box, parts, shownParts);
  shownParts = parts;
  return parts.length;
}

// The drawing shown made the one described in plain objects, touching only what differs: a
// key typed moves a few points and texts, and the rest is neither laid out
// again nor loses its focus. What differs is found against the description
// drawn before, which the drawing shown is (nothing else writes into it),
// not read back from the drawing. A style goes by the CSSOM, as the policy wants.
const put = (el, name, value) => (name === "style" ? (el.style.cssText = value) : el.setAttribute(name, value));
function make(want) {
  if (want.text !== undefined) return document.createTextNode(want.text);
  const el = document.createElementNS(want.ns, want.tag);
  for (const name in want.attributes) put(el, name, want.attributes[name]);
  el.append(...want.children.map(make));
  return el;
}

function morph(el, want, had) {
  // A part described once for both (a legend kept) is drawn as it is.
  if (want === had) return;
  // A text node has neither tag nor namespace.
  if (want.tag !== had.tag || want.ns !== had.ns) el.replaceWith(make(want));
  else if (want.tag === undefined) {
    if (want.text !== had.text) el.data = want.text;
  } else {
    const wanted = want.attributes;
    for (const name in wanted) if (had.attributes[name] !== wanted[name]) put(el, name, wanted[name]);
    for (const name in had.attributes) if (!(name in wanted)) el.removeAttribute(name);
    morphChildren(el, want.children, had.children);
  }
}

function morphChildren(el, wanted, had) {
  let node = el.firstChild;
  for (let i = 0; i < wanted.length; ++i) {
    const next = node?.nextSibling;
    if (had[i]) morph(node, wanted[i], had[i]);
    else el.append(make(wanted[i]));
    node = next;
  }
  for (let i = wanted.length; i < had.length; ++i) el.lastChild.remove();
}
