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

// Curves hidden from the legend, by id, for every chart drawn after.
const hidden = new Set();
let dataShown = null; // { text, charts, wide }
// As the resize observer saw it: read per key, it lays the page out.
let boxWide = null;
function showCharts(charts, force = false) {
  const box = $("chart-box");
  const text = JSON.stringify(charts);
  const wide = (boxWide ??= box.clientWidth);
  if (!force && dataShown && dataShown.text === text && dataShown.wide === wide) return;
  $("chart").hidden = charts.length === 0;
  drawCharts(box, charts, hidden, wide);
  dataShown = { text, charts, wide };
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
