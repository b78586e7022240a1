// The case's charts at the next frame: drawn from the module's chart data
// where it gives them, else its SVG, changed in place when a key changes
// only its numbers.
import { $, setText } from "./dom.js";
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

// The module's own SVG, parsed as SVG (never as HTML) and shown only when it
// is one well-formed svg element.
let chartShown = null; // { svgText, pieces } of the drawing shown
function showChart(svgText) {
  dataShown = null;
  const figure = $("chart");
  const box = $("chart-box");
  const shown = box.firstElementChild;
  if (chartShown && shown) {
    if (svgText === chartShown.svgText) return;
    const pieces = sourcePieces(svgText ?? "");
    if (patchFromSource(shown, chartShown.pieces, pieces)) {
      chartShown = { svgText, pieces };
      return;
    }
  }
  const doc = svgText ? new DOMParser().parseFromString(svgText, "image/svg+xml") : null;
  const svg = doc?.documentElement;
  if (!svg || svg.localName !== "svg" || doc.querySelector("parsererror, script, foreignObject")) {
    box.replaceChildren();
    figure.hidden = true;
    chartShown = null;
    return;
  }
  if (!shown || !patchInPlace(shown, svg)) box.replaceChildren(document.importNode(svg, true));
  chartShown = { svgText, pieces: sourcePieces(svgText) };
  figure.hidden = false;
}

// The source text cut before each start tag: after what comes before the
// root, one piece an element, in document order.
function sourcePieces(svgText) {
  return svgText.split(/(?=<[^/?!])/);
}

// The same drawing with other numbers (a key typed), as most keys give it,
// read from its source without parsing it whole: only the pieces that
// changed are read, and only in the plainest XML (no references but the
// five named ones, no comments, no prefixed or xmlns attributes), each with
// the element, end tags and self-closing of the piece shown, so it is as
// well-formed as the drawing shown and holds no other element. False, and
// nothing touched, for anything else: the drawing is then parsed.
const VALUE = String.raw`"[^"<&\t\n\r]*(?:&(?:amp|lt|gt|quot|apos);[^"<&\t\n\r]*)*"`;
const START_TAG = new RegExp(String.raw`^<([A-Za-z_][\w.-]*)((?:\s+[A-Za-z_][\w.-]*=${VALUE})*)\s*(\/?)>`);
const ATTRIBUTE = /\s+([A-Za-z_][\w.-]*)="([^"]*)"/g;
const REST = /^([^<&\r]*(?:&(?:amp|lt|gt|quot|apos);[^<&\r]*)*)((?:<\/[A-Za-z_][\w.-]*\s*>[^<&\r]*)*)$/;
const ENTITY = { "&amp;": "&", "&lt;": "<", "&gt;": ">", "&quot;": '"', "&apos;": "'" };
const unescapeXml = (text) => text.replace(/&(?:amp|lt|gt|quot|apos);/g, (e) => ENTITY[e]);

function readPiece(piece) {
  if (/[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]|\]\]>/.test(piece)) return null; // not XML's characters
  const start = START_TAG.exec(piece);
  const rest = start && REST.exec(piece.slice(start[0].length));
  if (!rest) return null;
  const attributes = new Map();
  for (const [, name, value] of start[2].matchAll(ATTRIBUTE)) {
    if (attributes.has(name) || name.startsWith("xmlns") || name.startsWith("on")) return null;
    attributes.set(name, unescapeXml(value));
  }
  return { tag: start[1], attributes, selfClosing: start[3] === "/", text: rest[1], ends: rest[2] };
}

const tagOf = (piece) => /^<([^\s/>]+)/.exec(piece)?.[1];
// A leaf that closes itself alone (a tick's label): the one kind of element
// a drawing gains or loses in place.
const lonePiece = (piece) => {
  const read = readPiece(piece);
  return read && !read.selfClosing && read.ends === `</${read.tag}>` ? read : null;
};

function patchFromSource(shown, oldPieces, newPieces) {
  const elements = [shown, ...shown.getElementsByTagName("*")];
  const lead = oldPieces.length - elements.length;
  if ((lead !== 0 && lead !== 1) || newPieces.length <= lead || (lead === 1 && newPieces[0] !== oldPieces[0])) {
    return false;
  }
  // The pieces before and after those added or taken away (ticks, with
  // another range) pair up.
  const oldCount = oldPieces.length;
  const newCount = newPieces.length;
  let before = lead;
  while (before < oldCount && before < newCount && tagOf(oldPieces[before]) === tagOf(newPieces[before])) ++before;
  let after = 0;
  while (after < oldCount - before && after < newCount - before &&
         tagOf(oldPieces[oldCount - 1 - after]) === tagOf(newPieces[newCount - 1 - after])) ++after;
  const pairs = [];
  for (let i = lead; i < before; ++i) pairs.push([i, i]);
  for (let j = 1; j <= after; ++j) pairs.push([oldCount - j, newCount - j]);

  const changes = [];
  for (const [o, n] of pairs) {
    if (newPieces[n] === oldPieces[o]) continue;
    const was = readPiece(oldPieces[o]);
    const now = readPiece(newPieces[n]);
    const el = elements[o - lead];
    if (!was || !now || now.tag !== was.tag || now.tag !== el.tagName || now.selfClosing !== was.selfClosing ||
        now.ends !== was.ends) return false;
    // Only a leaf's own text may change: any other text is its parent's.
    const leaf = !now.selfClosing && now.ends !== "" && el.childElementCount === 0;
    if (now.text !== was.text && !leaf) return false;
    changes.push([el, now, leaf]);
  }

  // Those between: lone leaves on both sides, under the element before them
  // or beside it.
  const gone = elements.slice(before - lead, oldCount - after - lead);
  const added = newPieces.slice(before, newCount - after).map(lonePiece);
  let place = null;
  if (gone.length || added.length) {
    const lone = added.every(Boolean) && oldPieces.slice(before, oldCount - after).every(lonePiece);
    if (before === lead || !lone) return false;
    const prior = readPiece(oldPieces[before - 1]);
    const el = elements[before - 1 - lead];
    if (!prior) return false;
    if (!prior.selfClosing && prior.ends === "") place = { parent: el, at: (nodes) => el.prepend(...nodes) };
    else if (prior.ends === (prior.selfClosing ? "" : `</${prior.tag}>`)) {
      place = { parent: el.parentElement, at: (nodes) => el.after(...nodes) };
    } else return false;
  }

  for (const [el, { attributes, text }, leaf] of changes) {
    setAttributes(el, attributes);
    if (leaf) setText(el, unescapeXml(text));
  }
  if (place) {
    const namespace = place.parent.lookupNamespaceURI(null);
    const made = added.map(({ tag, attributes, text }) => {
      const el = document.createElementNS(namespace, tag);
      for (const [name, value] of attributes) el.setAttribute(name, value);
      if (text !== "") el.textContent = unescapeXml(text);
      return el;
    });
    for (const el of gone) el.remove();
    place.at(made);
  }
  return true;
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
