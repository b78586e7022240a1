// Many enclosures: a CSV sized as corv00-size sizes it, its rows shown a
// page at a time, sorted by any column, the rows not sized alone on request.
import { state } from "./state.js";
import { $, element, setText } from "./dom.js";
import { csvTable } from "./csv_records.js";

// corv00-size's output names its separator by its first column's name.
const outputSeparator = (header) => /^(?:line|file)(.)/.exec(header)?.[1] ?? ",";

const PAGE_ROWS = 100;
// Longer texts are cut in the table, whole on hover and focus.
const CUT_AT = 24;
// The error beside the name, where it is seen without scrolling; the
// downloads keep corv00-size's own order.
const FRONT = ["line", "name", "error", "error_at"];

// The run's status in corv00-size's own words (its standard error, less
// the program's name), or, all sized, the same count's words.
function statusWords(run) {
  const said = run.message.split("\n").filter(Boolean).map((line) => line.replace(/^[^:]*: /, ""));
  if (said.length) return said.join("; ") + ".";
  return `${run.cases} of ${run.cases} cases sized.`;
}

// input: the text pasted or the bytes of the file opened, kept for the
// downloads in other forms, sized again when the units change. The table
// shows the CSV's own texts (a JSON number would lose "35.0").
export function sizeTable(input) {
  const run = state.sizing.sizeCsv(input, { units: state.units });
  const csv = run.ok ? run.value : { ...run.problem, failed: true };
  // A page shows a hundred rows: only those are read; the others' texts
  // once they are sorted or filtered, or asked for as rows.
  const read = csvTable(csv.output, outputSeparator, "error");
  const { header } = read;
  const errorAt = header.indexOf("error");
  let failed = 0;
  for (let i = 0; i < read.count; ++i) if (read.marked(i)) ++failed;
  const order = [...FRONT.map((c) => header.indexOf(c)).filter((i) => i >= 0)];
  for (let i = 0; i < header.length; ++i) if (!order.includes(i)) order.push(i);
  const previous = state.table;
  let rows = null;
  state.table = {
    input, units: state.units, csv, header, read, order, errorAt, failed,
    get rows() {
      return (rows ??= Array.from({ length: read.count }, (_, i) => read.record(i)));
    },
    sort: previous?.sort && header[previous.sort.column] === previous.header[previous.sort.column] ? previous.sort
      : null,
    errorsOnly: previous?.errorsOnly ?? false, page: 0, shown: null,
  };
  const status = csv.failed ? csv.message : statusWords(csv);
  setText($("table-status"), status);
  setText($("rows-caption"), csv.failed ? "" : status);
  $("downloads").hidden = !!csv.failed;
  $("errors-only-box").hidden = !!csv.failed || failed === 0;
  arrange();
  return state.table;
}

// Numbers in order of value, texts in the reader's order, empty last. The
// collator made at the first sort: making one loads the locale's rules,
// several milliseconds of a new page's start.
let collator = null;
function compareField(a, b) {
  if (a === b) return 0;
  if (a === "") return 1;
  if (b === "") return -1;
  const x = Number(a);
  const y = Number(b);
  if (!Number.isNaN(x) && !Number.isNaN(y)) return x - y;
  return (collator ??= new Intl.Collator(undefined, { numeric: true, sensitivity: "base" })).compare(a, b);
}

// The rows the filter keeps, in the order asked for; null for all of them
// in the input's order.
function arrange() {
  const t = state.table;
  let rows = t.errorsOnly ? t.rows.filter((r) => r[t.errorAt]) : t.sort ? t.rows : null;
  if (t.sort) {
    const { column, descending } = t.sort;
    const sign = descending ? -1 : 1;
    rows = rows.map((r, i) => [r, i]).sort(([a, i], [b, j]) => sign * compareField(a[column], b[column]) || i - j)
      .map(([r]) => r);
  }
  t.shown = rows;
  t.page = 0;
  renderTablePage();
}

export function sortBy(column) {
  const t = state.table;
  t.sort = t.sort?.column === column ? { column, descending: !t.sort.descending } : { column, descending: false };
  arrange();
  // Keyboard focus stays on the header sorted by.
  $("rows").tHead.querySelector(`button[data-column="${column}"]`)?.focus();
}

export function showErrorsOnly(on) {
  state.table.errorsOnly = on;
  arrange();
}

export function turnPage(by) {
  state.table.page += by;
  renderTablePage();
}

function headerRow(t) {
  const tr = document.createElement("tr");
  for (const i of t.order) {
    const th = element("th", "", { scope: "col" });
    const sorted = t.sort?.column === i;
    th.setAttribute("aria-sort", sorted ? (t.sort.descending ? "descending" : "ascending") : "none");
    const button = element("button", t.header[i], { type: "button", "data-column": String(i) });
    th.append(button);
    tr.append(th);
  }
  return tr;
}

function renderTablePage() {
  const t = state.table;
  $("rows").tHead.replaceChildren(headerRow(t));
  const body = document.createDocumentFragment();
  const count = t.shown ? t.shown.length : t.read.count;
  const from = t.page * PAGE_ROWS;
  const to = Math.min(count, from + PAGE_ROWS);
  // A row of empty cells made once and copied for each row: quicker than
  // making every cell.
  const blank = document.createElement("tr");
  for (let i = 0; i < t.order.length; ++i) blank.append(document.createElement("td"));
  for (let k = from; k < to; ++k) {
    const row = t.shown ? t.shown[k] : t.read.record(k);
    const tr = blank.cloneNode(true);
    if (row[t.errorAt]) tr.className = "failed";
    let td = tr.firstChild;
    for (const i of t.order) {
      const text = row[i] ?? "";
      if (text) td.textContent = text;
      if (i === t.errorAt && text) td.className = "error-cell";
      else if (text.length > CUT_AT) {
        // Cut to its start; the whole text on hover, and on focus for the keyboard.
        td.className = "cut";
        td.title = text;
        td.tabIndex = 0;
      }
      td = td.nextSibling;
    }
    body.append(tr);
  }
  $("rows").tBodies[0].replaceChildren(body);
  const pages = Math.max(1, Math.ceil(count / PAGE_ROWS));
  $("pages").hidden = pages < 2;
  setText($("page-at"), `Rows ${Math.min(count, t.page * PAGE_ROWS + 1)} to ${Math.min(count, (t.page + 1) * PAGE_ROWS)} of ${count}`);
  $("page-prev").disabled = t.page === 0;
  $("page-next").disabled = t.page + 1 >= pages;
}
