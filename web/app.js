// The page's controller: events in, the state changed (state.js), the views
// drawn from it. One case sized as the user types, a whole CSV sized at
// once, a project of cases kept in the browser; all through the same module
// as corv00-size. User text reaches the page only through textContent and
// form values.
import { loadSizing, decodeInput } from "./module/sizing.mjs";
import { state, switchUnits, caseFields, caseIsEmpty, loadCase, inputColumns } from "./state.js";
import { $, setText, keepHeight } from "./dom.js";
import { readForm, readInput, writeForm, showFieldErrors, showUnitNames, showUnitChoices, showHints, showAnswers } from "./form.js";
import { showDecision, showFigures } from "./figures.js";
import { scheduleChart, drawPendingChart, wireCharts } from "./chart.js";
import { showScreen } from "./screen.js";
import { sizeTable, sortBy, showErrorsOnly, turnPage } from "./table.js";
import { casesCsv } from "./case_text.js";
import { caseLink, readLink } from "./link.js";
import { printReport } from "./report.js";
import { download } from "./download.js";
import { renderProject, addToProject, wireProject } from "./project_view.js";

const EMPTY_HINT = "Type the enclosure's size, temperatures and heat: the answer follows as you type.";

// The case's answer, or for fields that make no case at all (none the form
// can give) the module's words in place of a decision.
function sizeTheCase() {
  const fields = caseFields();
  const answer = state.sizing.sizeCase(fields, { units: state.units, chart: false });
  const result = answer.ok ? answer.value
    : { row: {}, refused: {}, decision: [answer.problem.message], notes: [], charts: [] };
  state.result = result;
  const empty = caseIsEmpty();
  showDecision(result.decision, result.notes ?? [], empty ? EMPTY_HINT : null);
  showFieldErrors(result);
  showFigures(state.sizing, empty ? null : result, state.units);
  scheduleChart(empty ? [] : result.charts ?? []);
  if ($("screen-box").open) showScreen(resultScreen(fields));
  return result;
}

const resultScreen = (fields) => {
  const screen = state.sizing.resultScreen(fields);
  return screen.ok ? screen.value : null;
};

function setUnits(units) {
  switchUnits(units);
  writeForm();
  document.querySelector(`input[name="units"][value="${units}"]`).checked = true;
  showUnitNames(units);
  sizeTheCase();
  if (state.table) sizeTable(state.table.input);
  renderProject();
}

// A case from a link or the project: the form shows it as given.
function openCase(fields, units = state.units) {
  loadCase(fields);
  if (units !== state.units) setUnits(units);
  else writeForm();
  setMode("case");
  sizeTheCase();
}

function setMode(mode) {
  state.mode = mode;
  for (const m of ["case", "table", "project"]) {
    $(`${m}-mode`).hidden = m !== mode;
    $(`mode-${m}`).setAttribute("aria-pressed", String(m === mode));
  }
  if (mode === "project") renderProject();
}

// The current case as corv00-size input: its report is the same bytes as
// corv00-size --report gives for that row.
export function caseReport() {
  const csv = casesCsv(state.sizing, [caseFields()]);
  const run = state.sizing.sizeCsv(csv, { report: true, units: state.units });
  return run.ok ? run.value.reportBytes : null;
}

function wireCase() {
  const form = $("case-form");
  // What a key changes (its field, the result's texts and chart) laid out
  // apart from the rest of the page; every field has the height of one.
  keepHeight(form, $("f-name"), form, "--field-height");
  keepHeight($("result-kept"), $("result-kept").firstElementChild, $("result"), "--kept-height");
  keepHeight($("screen-kept"), $("screen-kept").firstElementChild, $("screen-box"), "--kept-height");
  form.addEventListener("input", (e) => {
    if (readInput(e.target)) sizeTheCase();
  });
  form.addEventListener("submit", (e) => e.preventDefault());
  $("screen-box").addEventListener("toggle", () => {
    if ($("screen-box").open) showScreen(resultScreen(caseFields()));
  });
  $("add-case").addEventListener("click", () => {
    const index = addToProject(caseFields());
    setText($("case-status"), `Kept in the project as enclosure ${index + 1}.`);
  });
  $("link-case").addEventListener("click", () => {
    const link = caseLink(caseFields(), state.units);
    $("link-box").hidden = false;
    $("case-link").value = link;
    $("case-link").select();
    navigator.clipboard?.writeText(link).then(() => setText($("case-status"), "Link copied."), () => {});
  });
  $("print-case").addEventListener("click", async () => {
    const bytes = caseReport();
    if (!bytes) return setText($("case-status"), "This case has no report: it cannot be read as a case.");
    const how = await printReport(bytes, "case-report.html");
    setText($("case-status"), how === "opened" ? "The report opened in a new window to print." : "The report was downloaded.");
  });
}

function wireTable() {
  $("csv-file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    // The text box shows the file as the batch decodes it, so sizing the box
    // again gives the same rows; one it cannot decode is left as it was.
    const decoded = decodeInput(bytes);
    const box = $("csv-text");
    if (decoded.ok) {
      box.value = decoded.value.text;
      // Opened at its first line, on a phone too.
      box.setSelectionRange(0, 0);
      box.scrollTop = 0;
    }
    sizeTable(bytes);
  });
  $("size-table").addEventListener("click", () => sizeTable($("csv-text").value));
  $("download-csv").addEventListener("click", () => download("sized.csv", state.table.csv.bytes, "text/csv"));
  $("download-json").addEventListener("click", () => {
    const run = state.sizing.sizeCsv(state.table.input, { json: true, units: state.table.units });
    if (run.ok) download("sized.jsonl", run.value.bytes, "application/jsonl");
  });
  $("download-report").addEventListener("click", () => {
    const run = state.sizing.sizeCsv(state.table.input, { report: true, units: state.table.units });
    if (run.ok) download("report.html", run.value.reportBytes, "text/html");
  });
  $("rows").tHead.addEventListener("click", (e) => {
    const button = e.target.closest("button[data-column]");
    if (button) sortBy(Number(button.dataset.column));
  });
  $("errors-only").addEventListener("change", (e) => showErrorsOnly(e.target.checked));
  $("page-prev").addEventListener("click", () => turnPage(-1));
  $("page-next").addEventListener("click", () => turnPage(1));
}

// The module's instance made at once from the code the page's head began
// compiling (index.html): when that is ready by now, the first result comes
// in this script's own task, before the page's first layout and paint,
// which would otherwise come first. Without it, or if it failed, the module
// loads its code itself.
async function earlyCode() {
  const early = self.corv00Wasm;
  const code = early && (early.module ?? (await early.compiled));
  if (!code) return {};
  return {
    instantiateWasm(imports, receive) {
      let instance;
      try {
        instance = new WebAssembly.Instance(code, imports);
      } catch {
        // A browser that will not instance it here and now: at its own pace.
        WebAssembly.instantiate(code, imports).then(receive);
        return {};
      }
      receive(instance);
      return {};
    },
  };
}

async function start() {
  try {
    performance.mark("corv00-start");
    state.sizing = await loadSizing(await earlyCode());
    performance.mark("corv00-loaded");
  } catch (e) {
    $("load-status").textContent = `The sizing could not be loaded: ${e.message}`;
    return;
  }
  const sizing = state.sizing;
  $("load-status").textContent = "";
  $("version").textContent = sizing.version;

  showUnitChoices(sizing);
  showUnitNames(state.units);
  for (const radio of document.querySelectorAll('input[name="units"]'))
    radio.addEventListener("change", () => setUnits(radio.value));
  for (const m of ["case", "table", "project"]) $(`mode-${m}`).addEventListener("click", () => setMode(m));

  showHints();
  showAnswers(sizing);
  $("input-columns").textContent = inputColumns.join(",");
  wireCase();
  wireCharts();
  wireTable();
  wireProject({ openCase, sizing });

  readForm();
  const linked = readLink(location.hash);
  if (linked) openCase(linked.fields, linked.units);
  window.addEventListener("hashchange", () => {
    const again = readLink(location.hash);
    if (again) openCase(again.fields, again.units);
  });

  sizeTheCase();
  performance.mark("corv00-first-result");
  document.documentElement.dataset.ready = "true";
  // The offline copy brought up to date, now that the page has what it needs.
  setTimeout(() => navigator.serviceWorker?.controller?.postMessage("refresh"), 1000);
  // For the benchmark and the browser tests: the page's own parts.
  window.corv00 = { sizing, state, sizeTheCase, drawPendingChart, scheduleChart, sizeTable, setUnits, caseReport,
    caseFields };
}

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("./sw.js").catch(() => {});
}
start();
