// The project's view: its report fields, its enclosures with each one's
// status, and its exports; every control a button or field, for the
// keyboard alone.
import { state } from "./state.js";
import { $, element, setText } from "./dom.js";
import { project, stored, addCase, removeCase, setDetail, projectCsv, importCsv, reportOptions,
  PROJECT_FIELDS } from "./project.js";
import { download } from "./download.js";
import { decodeInput } from "./module/sizing.mjs";
import { printReport } from "./report.js";

let openFromProject = null;

export function addToProject(fields) {
  const index = addCase(fields);
  renderProject();
  return index;
}

function say(text) {
  setText($("project-status"), stored ? text : `${text} This browser does not keep it: it lasts as long as the page.`);
}

// Each enclosure's status in the core's words, with what was chosen or
// why it was not sized.
function statuses() {
  return project.cases.map((fields) => {
    const answer = state.sizing.sizeCase(fields, { units: state.units });
    if (!answer.ok) return `not sized: ${answer.problem.message}`;
    const { status, chosen, row } = answer.value;
    if (status.kind === "not_sized") return `${status.words}: ${row.error ?? ""} (${row.error_at ?? ""})`;
    return chosen ? `${status.words}: ${chosen}` : status.words;
  });
}

export function renderProject() {
  if (!state.sizing) return;
  for (const f of PROJECT_FIELDS) {
    const box = $(`p-${f}`);
    if (box.value !== project.details[f]) box.value = project.details[f];
  }
  const status = statuses();
  const rows = project.cases.map((fields, i) => {
    const tr = document.createElement("tr");
    const name = (fields.name ?? "").trim() || "(no name)";
    tr.append(element("td", String(i + 1)), element("th", name, { scope: "row" }), element("td", status[i]));
    const actions = element("td");
    actions.append(
      element("button", "Open", { type: "button", "data-open": String(i), "aria-label": `Open ${name}` }),
      element("button", "Remove", { type: "button", "data-remove": String(i), "aria-label": `Remove ${name}` }));
    tr.append(actions);
    return tr;
  });
  $("project-cases").tBodies[0].replaceChildren(...rows);
  $("project-cases").hidden = rows.length === 0;
  $("project-empty").hidden = rows.length !== 0;
  for (const id of ["project-export", "project-print", "project-report"]) $(id).disabled = rows.length === 0;
}

function projectReport() {
  const options = { report: true, units: state.units, ...reportOptions(state.sizing) };
  const run = state.sizing.sizeCsv(projectCsv(state.sizing), options);
  return run.ok ? run.value.reportBytes : null;
}

export function wireProject(controller) {
  openFromProject = controller.openCase;
  for (const f of PROJECT_FIELDS) $(`p-${f}`).addEventListener("change", (e) => setDetail(f, e.target.value));
  $("project-cases").addEventListener("click", (e) => {
    const open = e.target.closest("button[data-open]");
    const remove = e.target.closest("button[data-remove]");
    if (open) openFromProject({ ...project.cases[Number(open.dataset.open)] });
    if (remove) {
      const index = Number(remove.dataset.remove);
      removeCase(index);
      renderProject();
      say(`Enclosure ${index + 1} removed.`);
      // The keyboard's place stays in the list.
      const buttons = $("project-cases").querySelectorAll("button[data-remove]");
      (buttons[Math.min(index, buttons.length - 1)] ?? $("mode-project")).focus();
    }
  });
  $("project-export").addEventListener("click", () =>
    download("project.csv", new TextEncoder().encode(projectCsv(state.sizing)), "text/csv"));
  $("project-import").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const decoded = decodeInput(bytes);
    e.target.value = "";
    if (!decoded.ok) return say(`Not read: ${decoded.problem.message}`);
    const count = importCsv(decoded.value.text);
    renderProject();
    say(`Enclosures read into the project: ${count}.`);
  });
  $("project-report").addEventListener("click", () => {
    const bytes = projectReport();
    if (bytes) download("project-report.html", bytes, "text/html");
  });
  $("project-print").addEventListener("click", async () => {
    const bytes = projectReport();
    if (bytes) say((await printReport(bytes, "project-report.html")) === "opened"
      ? "The report opened in a new window to print." : "The report was downloaded.");
  });
  window.corv00project = { project, projectCsv: () => projectCsv(state.sizing), projectReport, importCsv, render: renderProject,
    reportOptions: () => reportOptions(state.sizing) };
}
