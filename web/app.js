// The page: one case sized as the user types, or a whole CSV sized at once,
// both through the same module as corv00-size. User text only ever reaches
// the page through textContent and form values.
import { decodeInput, loadSizing, inputColumns, siInputColumns } from "./module/sizing.mjs";

const $ = (id) => document.getElementById(id);

// The figures of a case as the screens give them: output column, label, unit.
const FIGURES = [
  ["total_area", "Total surface area", "area"],
  ["open_area", "Surface area available to dissipate heat", "area"],
  ["enclosure_temp", "Calculated enclosure temperature", "temperature"],
  ["heat_watts", "Heat dissipated", "W"],
  ["wv6100_temp", "With WV-6100-P heat exchangers", "temperature", "wv6100_units"],
  ["wv6200_temp", "With WV-6200-P heat exchangers", "temperature", "wv6200_units"],
  ["wv6300_temp", "With WV-6300-P heat exchangers", "temperature", "wv6300_units"],
  ["wv6400_temp", "With WV-6400-P heat exchangers", "temperature", "wv6400_units"],
  ["air_flow", "Required air flow", "CFM"],
  ["fp700_temp", "With the FP-700-RS fan package", "temperature"],
  ["fp710_temp", "With the FP-710-RS fan package", "temperature"],
  ["fp7200_temp", "With the FP-7200-RS fan package", "temperature"],
  ["ac_btuh", "Air conditioning required", "BTU/hr"],
  ["ac_watts", "Air conditioning required, in watts", "W"],
  ["ac_model", "Catalog number", ""],
  ["ac_note", "Air conditioner", ""],
  ["heater_watts", "Heater", "W"],
  ["heater_note", "Heater", ""],
];

// Unit names by kind, for each choice of units, and the ending that SI
// column names carry (enclosure_temp_c).
const UNITS = {
  screens: { length: "in", temperature: "F", area: "sq. ft.", CFM: "CFM" },
  si: { length: "mm", temperature: "C", area: "m²", CFM: "m³/h" },
};
const SI_ENDING = { length: "_mm", temperature: "_c", area: "_m2", CFM: "_m3h" };

const PAGE_ROWS = 200;

let sizing = null;
let units = "screens";
const touched = new Set();
let table = null; // { input, units, rows, csv, page }

function unitText(kind) {
  return UNITS[units][kind] ?? kind;
}

// An input column's name in the units chosen: height_mm in SI.
function inputName(column) {
  return units === "si" ? siInputColumns[column] ?? column : column;
}

function figureName(column, kind) {
  return units === "si" ? column + (SI_ENDING[kind] ?? "") : column;
}

// Every field under its name now (the SI ones in SI).
function caseFields(form) {
  const fields = {};
  for (const [name, value] of new FormData(form)) fields[name] = String(value);
  return fields;
}

function showFieldErrors(result) {
  const { refused, row } = result;
  for (const c of inputColumns) {
    const error = $(`e-${c}`);
    if (!error) continue;
    const name = inputName(c);
    const input = document.querySelector(`#case-form [name="${name}"]`);
    const value = input?.type === "radio" ? "" : input?.value ?? "";
    // A field not yet typed in is not scolded; the decision still says what is missing.
    const shown = (touched.has(c) || value !== "") ? (refused[name] ?? (row.error_at === name ? row.error : "")) : "";
    setText(error, shown);
    for (const el of document.querySelectorAll(`#case-form [name="${name}"]`)) {
      if (el.hasAttribute("aria-invalid") === !!shown) continue;
      if (shown) el.setAttribute("aria-invalid", "true");
      else el.removeAttribute("aria-invalid");
    }
  }
  // A stop in a figure (Overflow, Division by zero) belongs to no field.
  const atFigure = row.error && !inputColumns.some((c) => inputName(c) === row.error_at);
  setText($("e-figures"), atFigure ? `${row.error} (${row.error_at})` : "");
}

function showFigures(row) {
  const list = $("figures");
  const shown = [];
  for (const [column, label, kind, unitsColumn] of FIGURES) {
    const key = figureName(column, kind);
    const value = row[key];
    if (value === null || value === undefined) continue;
    const unit = kind === "" ? "" : ` ${unitText(kind)}`;
    const text = unitsColumn ? `${row[unitsColumn]} unit${row[unitsColumn] === "1" ? "" : "s"}: ${value}${unit}`
      : `${value}${unit}`;
    shown.push([key, label, text]);
  }
  // The same figures as before (a key typed) change only their texts, which
  // lays out far less than a new list.
  const dds = list.getElementsByTagName("dd");
  if (dds.length === shown.length && shown.every(([key], i) => dds[i].dataset.column === key)) {
    shown.forEach(([, , text], i) => setText(dds[i], text));
    return;
  }
  const items = [];
  for (const [key, label, text] of shown) {
    const dt = document.createElement("dt");
    dt.textContent = label;
    const dd = document.createElement("dd");
    dd.dataset.column = key;
    dd.textContent = text;
    items.push(dt, dd);
  }
  list.replaceChildren(...items);
}

// Writing a text equal to the one shown still lays it out again.
function setText(el, text) {
  if (el.textContent !== text) el.textContent = text;
}

// The chart follows at the next frame, before it is painted: the figures
// come first, and keys typed faster than frames draw one chart.
let chartPending = null;
function drawPendingChart() {
  if (chartPending === null) return;
  showChart(chartPending.svgText);
  chartPending = null;
}
function scheduleChart(svgText) {
  if (chartPending === null) requestAnimationFrame(drawPendingChart);
  chartPending = { svgText };
}

// The module's own SVG, parsed as SVG (never as HTML) and shown only when it
// is one well-formed svg element.
let chartShown = null; // { svgText, pieces } of the drawing shown
function showChart(svgText) {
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

// The terminal program's screen: each run of cells of one attribute is a
// span whose classes give its colours (PC text attribute: foreground in the
// low four bits, background in the next three, blink in the top one). A row
// whose text and colours are those shown keeps its spans: a key typed
// changes a few rows of the 25.
let screenShown = []; // per row: { text, attr, nodes }
function showScreen(screen) {
  const pre = $("screen");
  $("screen-none").hidden = screen !== null;
  pre.hidden = screen === null;
  if (screen === null) {
    pre.replaceChildren();
    screenShown = [];
    return;
  }
  const rows = screen.text.map((text, row) => ({ text, attr: screen.attr[row] }));
  const last = rows.length - 1;
  const same = (a, b) => a && a.text === b.text && a.attr === b.attr;
  // The row ends (its line end) stay with the row, so a row's nodes are all
  // that follow the one before.
  const nodesShown = screenShown.reduce((n, r) => n + r.nodes.length, 0);
  if (screenShown.length !== rows.length || pre.childNodes.length !== nodesShown) {
    rows.forEach((r, i) => { r.nodes = screenRow(r, i < last); });
    pre.replaceChildren(...rows.flatMap((r) => r.nodes));
  } else {
    rows.forEach((r, i) => {
      const old = screenShown[i];
      if (same(old, r)) { r.nodes = old.nodes; return; }
      r.nodes = screenRow(r, i < last);
      if (old.nodes.length) old.nodes[0].before(...r.nodes);
      else pre.append(...r.nodes); // only the last row can have none
      for (const node of old.nodes) node.remove();
    });
  }
  screenShown = rows;
}

function screenRow({ text, attr }, lineEnd) {
  const parts = [];
  let start = 0;
  for (let col = 1; col <= text.length; ++col) {
    const a = attr.slice(2 * start, 2 * start + 2);
    if (col < text.length && attr.slice(2 * col, 2 * col + 2) === a) continue;
    const span = document.createElement("span");
    const bits = parseInt(a, 16);
    span.className = `fg${bits & 15} bg${(bits >> 4) & 7}${bits & 128 ? " blink" : ""}`;
    span.textContent = text.slice(start, col);
    parts.push(span);
    start = col;
  }
  if (lineEnd) parts.push(document.createTextNode("\n"));
  return parts;
}

function sizeTheCase() {
  const fields = caseFields($("case-form"));
  const answer = sizing.sizeCase(fields, { units });
  if (!answer.ok) throw new Error(answer.problem.message);
  const result = answer.value;
  const decision = $("decision");
  const lines = decision.children;
  if (lines.length === result.decision.length) result.decision.forEach((line, i) => setText(lines[i], line));
  else {
    decision.replaceChildren(...result.decision.map((line) => {
      const li = document.createElement("li");
      li.textContent = line;
      return li;
    }));
  }
  showFieldErrors(result);
  showFigures(result.row);
  scheduleChart(result.chart);
  if ($("screen-box").open) showScreen(sizing.resultScreen(fields).value);
  return result;
}

function setMode(mode) {
  const isCase = mode === "case";
  $("case-mode").hidden = !isCase;
  $("table-mode").hidden = isCase;
  $("mode-case").setAttribute("aria-pressed", String(isCase));
  $("mode-table").setAttribute("aria-pressed", String(!isCase));
}

// The fields that have an SI form take its name and their text converted
// as the batch converts it, so the case stays the one typed. A field left as
// converted gets its own text back on the way back (80, not 80.06 from 26.7).
const beforeSwitch = {}; // column -> { text, converted }
function setUnits(value) {
  const form = $("case-form");
  const converted = sizing.fieldsInUnits(caseFields(form), value).value;
  units = value;
  for (const c of Object.keys(siInputColumns)) {
    const input = $(`f-${c}`);
    if (!input) continue; // a column the form has no field for (min_ambient, as yet)
    const text = input.value;
    const back = beforeSwitch[c];
    input.name = inputName(c);
    input.value = back && back.converted === text ? back.text : converted[input.name];
    beforeSwitch[c] = { text, converted: input.value };
  }
  for (const el of document.querySelectorAll("[data-unit]")) el.textContent = `(${unitText(el.dataset.unit)})`;
  sizeTheCase();
  if (table) sizeTable(table.input);
}

// ---- table mode ----

// corv00-size's CSV as rows keyed by its header, each field the text it
// writes: its own quoting (quotes doubled, line ends inside quotes) and the
// input's separator, which follows the header's first name.
function csvRows(text) {
  const separator = /^(?:line|file)(.)/.exec(text)?.[1] ?? ",";
  const records = [];
  let record = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const ch = text[i];
    if (quoted) {
      if (ch !== '"') field += ch;
      else if (text[i + 1] === '"') field += text[++i];
      else quoted = false;
    } else if (ch === '"') quoted = true;
    else if (ch === separator) {
      record.push(field);
      field = "";
    } else if (ch === "\n") {
      record.push(field);
      records.push(record);
      record = [];
      field = "";
    } else field += ch;
  }
  const [head = [], ...rest] = records;
  return rest.map((r) => Object.fromEntries(head.map((name, i) => [name, r[i] ?? ""])));
}

function renderTablePage() {
  const { rows, page } = table;
  // The error beside the name, where it is seen without scrolling; the
  // downloads keep corv00-size's own order.
  const all = rows.length ? Object.keys(rows[0]) : [];
  const front = ["line", "name", "error", "error_at"].filter((c) => all.includes(c));
  const columns = [...front, ...all.filter((c) => !front.includes(c))];
  const head = document.createElement("tr");
  for (const c of columns) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = c;
    head.append(th);
  }
  $("rows").tHead.replaceChildren(head);
  const body = document.createDocumentFragment();
  for (const row of rows.slice(page * PAGE_ROWS, (page + 1) * PAGE_ROWS)) {
    const tr = document.createElement("tr");
    if (row.error) tr.className = "failed";
    for (const c of columns) {
      const td = document.createElement("td");
      td.textContent = row[c];
      if (c === "error" && row.error) td.className = "error-cell";
      tr.append(td);
    }
    body.append(tr);
  }
  $("rows").tBodies[0].replaceChildren(body);
  const pages = Math.max(1, Math.ceil(rows.length / PAGE_ROWS));
  $("pages").hidden = pages < 2;
  $("page-at").textContent = `Rows ${page * PAGE_ROWS + 1} to ${Math.min(rows.length, (page + 1) * PAGE_ROWS)} of ${rows.length}`;
  $("page-prev").disabled = page === 0;
  $("page-next").disabled = page + 1 >= pages;
}

// input: the text pasted or the bytes of the file opened, kept for the
// downloads in other forms, sized again when asked for. The table shows the
// CSV's own texts (a JSON number would lose "35.0").
function sizeTable(input) {
  const answer = sizing.sizeCsv(input, { units });
  const csv = answer.ok ? { ...answer.value, status: answer.value.exitStatus }
    : { ...answer.problem, status: 2, message: answer.problem.stderr };
  const rows = csvRows(csv.output);
  table = { input, units, rows, csv, page: 0 };
  const failed = rows.filter((r) => r.error).length;
  const status = csv.status === 2 ? csv.message.trim()
    : `${rows.length} case${rows.length === 1 ? "" : "s"} sized${failed ? `, ${failed} with an error (marked)` : ""}.`;
  $("table-status").textContent = status;
  $("rows-caption").textContent = csv.status === 2 ? "" : status;
  $("downloads").hidden = csv.status === 2;
  renderTablePage();
  return table;
}

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// ---- start ----

async function start() {
  try {
    sizing = await loadSizing();
  } catch (e) {
    $("load-status").textContent = `The sizing could not be loaded: ${e.message}`;
    return;
  }
  $("load-status").textContent = "";
  $("version").textContent = sizing.version;

  const siAvailable = true;
  const si = document.querySelector('input[name="units"][value="si"]');
  si.disabled = !siAvailable;
  $("units-note").textContent = siAvailable ? "" : "SI units come with a module whose batch has them.";
  for (const radio of document.querySelectorAll('input[name="units"]'))
    radio.addEventListener("change", () => setUnits(radio.value));

  const form = $("case-form");
  form.addEventListener("input", (e) => {
    // By column: a field's name changes with the units, its id does not.
    if (e.target.name) touched.add(e.target.id ? e.target.id.replace(/^f-/, "") : e.target.name);
    sizeTheCase();
  });
  form.addEventListener("submit", (e) => e.preventDefault());
  $("screen-box").addEventListener("toggle", () => {
    if ($("screen-box").open) showScreen(sizing.resultScreen(caseFields(form)).value);
  });
  $("mode-case").addEventListener("click", () => setMode("case"));
  $("mode-table").addEventListener("click", () => setMode("table"));

  $("csv-file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const decoded = decodeInput(bytes);
    $("csv-text").value = decoded.ok ? decoded.value.text : "";
    sizeTable(bytes);
  });
  $("size-table").addEventListener("click", () => sizeTable($("csv-text").value));
  $("download-csv").addEventListener("click", () => download("sized.csv", table.csv.bytes, "text/csv"));
  $("download-json").addEventListener("click", () =>
    download("sized.jsonl", sizing.sizeCsv(table.input, { json: true, units: table.units }).value.bytes,
      "application/jsonl"));
  $("download-report").addEventListener("click", () =>
    download("report.html", sizing.sizeCsv(table.input, { report: true, units: table.units }).value.reportBytes,
      "text/html"));
  $("page-prev").addEventListener("click", () => { table.page -= 1; renderTablePage(); });
  $("page-next").addEventListener("click", () => { table.page += 1; renderTablePage(); });

  sizeTheCase();
  performance.mark("corv00-first-result");
  document.documentElement.dataset.ready = "true";
  // For the benchmark and the browser tests: the module as the page uses it.
  window.corv00 = { sizing, sizeTheCase, drawPendingChart, sizeTable };
}

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("./sw.js").catch(() => {});
}
start();
