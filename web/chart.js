// The case's charts at the next frame, drawn from the module's chart data.
import { $ } from "./dom.js";
import { drawCharts } from "./chart_draw.js";

// The chart follows at the next frame, before it is painted: the figures
// come first, and keys typed faster than frames draw one chart.
let chartPending = null;
export function drawPendingChart() {
  if (chartPending === null) return;
  showCharts(chartPending);
  chartPending = null;
}
// charts: the case's chart data, a list (empty for none).
export function scheduleChart(charts) {
  if (chartPending === null) requestAnimationFrame(drawPendingChart);
  chartPending = charts;
}

// Whether two chart data (plain JSON values) are the same, found without
// writing either out or making anything: it runs on every key.
function same(a, b) {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (!same(a[i], b[i])) return false;
    return true;
  }
  for (const k in a) if (!(k in b) || !same(a[k], b[k])) return false;
  for (const k in b) if (!(k in a)) return false;
  return true;
}

// Curves hidden from the legend, by id, for every chart drawn after.
const hidden = new Set();
let dataShown = null; // { charts, wide }
// As the resize observer saw it: read per key, it lays the page out.
let boxWide = null;
function showCharts(charts, force = false) {
  const box = $("chart-box");
  const wide = (boxWide ??= box.clientWidth);
  if (!force && dataShown && dataShown.wide === wide && same(dataShown.charts, charts)) return;
  $("chart").hidden = charts.length === 0;
  drawCharts(box, charts, hidden, wide);
  dataShown = { charts, wide };
}

export function wireCharts() {
  $("chart-box").addEventListener("click", (e) => {
    const button = e.target.closest("button[data-curve]");
    if (!button || !dataShown) return;
    const id = button.dataset.curve;
    if (hidden.has(id)) hidden.delete(id);
    else hidden.add(id);
    showCharts(dataShown.charts, true);
    $("chart-box").querySelector(`button[data-curve="${CSS.escape(id)}"]`)?.focus();
  });
  // Drawn again at its new width: its text keeps its size.
  new ResizeObserver(() => {
    boxWide = $("chart-box").clientWidth;
    if (dataShown && boxWide !== dataShown.wide) showCharts(dataShown.charts, true);
  }).observe($("chart-box"));
}
