// The case's charts at the next frame: drawn from the module's chart data
// where it gives them, else its SVG, changed in place when a key changes
// only its numbers.
import { $ } from "./dom.js";
import { drawCharts } from "./chart_draw.js";

// The chart follows at the next frame, before it is painted: the figures
// come first, and keys typed faster than frames draw one chart.
let chartPending = null;
export function drawPendingChart() {
  if (chartPending === null) return;
  if (chartPending.charts) showCharts(chartPending.charts);
  else showChart(chartPending.svgText);
  chartPending = null;
}
// charts: the chart data (a list, empty for none), or null where the
// module gives the SVG alone (svgText).
export function scheduleChart(svgText, charts = null) {
  if (chartPending === null) requestAnimationFrame(drawPendingChart);
  chartPending = { svgText, charts };
}

// Curves hidden from the legend, by id, for every chart drawn after.
const hidden = new Set();
let dataShown = null; // { text, charts, wide }
function showCharts(charts, force = false) {
  const box = $("chart-box");
  const text = JSON.stringify(charts);
  const wide = box.clientWidth;
  if (!force && dataShown && dataShown.text === text && dataShown.wide === wide) return;
  chartShown = null;
  $("chart").hidden = charts.length === 0;
  drawCharts(box, charts, hidden);
  dataShown = { text, charts, wide: box.clientWidth };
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
    if (dataShown && $("chart-box").clientWidth !== dataShown.wide) showCharts(dataShown.charts, true);
  }).observe($("chart-box"));
}

// The module's own SVG, where it gives no chart data: parsed as SVG (never
// as HTML) and shown only when it is one well-formed svg element; the same
// drawing with other numbers (a key typed) changes only what changed.
let chartShown = null; // the SVG text shown
function showChart(svgText) {
  dataShown = null;
  const figure = $("chart");
  const box = $("chart-box");
  const shown = box.firstElementChild;
  if (shown && svgText === chartShown) return;
  const doc = svgText ? new DOMParser().parseFromString(svgText, "image/svg+xml") : null;
  const svg = doc?.documentElement;
  if (!svg || svg.localName !== "svg" || doc.querySelector("parsererror, script, foreignObject")) {
    box.replaceChildren();
    figure.hidden = true;
    chartShown = null;
    return;
  }
  if (!shown || !patchInPlace(shown, svg)) box.replaceChildren(document.importNode(svg, true));
  chartShown = svgText;
  figure.hidden = false;
}

// An element's attributes made those given (a Map), touching only those that differ.
function setAttributes(el, attributes) {
  for (const { name } of [...el.attributes]) if (!attributes.has(name)) el.removeAttribute(name);
  for (const [name, value] of attributes) if (el.getAttribute(name) !== value) el.setAttribute(name, value);
}

// The same drawing with other numbers changes only what changed, which lays
// out far less than a new one: false, and nothing touched, where the
// elements differ.
function patchInPlace(shown, svg) {
  const from = [shown, ...shown.getElementsByTagName("*")];
  const to = [svg, ...svg.getElementsByTagName("*")];
  if (from.length !== to.length || from.some((el, i) => el.tagName !== to[i].tagName)) return false;
  from.forEach((el, i) => {
    const want = to[i];
    setAttributes(el, new Map([...want.attributes].map(({ name, value }) => [name, value])));
    if (want.childElementCount === 0 && el.textContent !== want.textContent) el.textContent = want.textContent;
  });
  return true;
}
