// A project: named enclosures kept together, each as typed (its fields
// under the names of the units they were typed in), with the fields the
// project's report prints on its first page.
import { columnOf } from "./state.js";
import { casesCsv, csvCases } from "./case_text.js";
import { loadProject, saveProject } from "./store.js";

export const PROJECT_FIELDS = ["project", "customer", "prepared_by", "revision", "date"];
// A field's length as the entry reads a line; more is not a field typed.
const FIELD_LIMIT = 255;
const CASE_LIMIT = 10000;

const text = (v) => (typeof v === "string" ? v.slice(0, FIELD_LIMIT) : "");

// Case fields from anywhere untrusted (storage, a file, a link): input
// columns only, texts only, each no longer than a line.
export function checkedFields(given) {
  const fields = {};
  if (!given || typeof given !== "object") return fields;
  for (const [name, value] of Object.entries(given)) {
    if (columnOf(name) !== null && typeof value === "string") fields[name] = value.slice(0, FIELD_LIMIT);
  }
  return fields;
}

function checkedProject(given) {
  const p = given && typeof given === "object" ? given : {};
  const project = { details: {}, cases: [] };
  for (const f of PROJECT_FIELDS) project.details[f] = text(p.details?.[f]);
  if (Array.isArray(p.cases)) project.cases = p.cases.slice(0, CASE_LIMIT).map(checkedFields);
  return project;
}

export const project = loadProject(checkedProject);
export let stored = true; // false once the browser refused to keep it

function save() {
  stored = saveProject(project);
}

// The current case added; one of the same name (not blank) is replaced,
// so the project holds each named enclosure once. Its index.
export function addCase(fields) {
  const name = (fields.name ?? "").trim();
  const at = name === "" ? -1 : project.cases.findIndex((c) => (c.name ?? "").trim() === name);
  const kept = checkedFields(fields);
  if (at >= 0) project.cases[at] = kept;
  else project.cases.push(kept);
  save();
  return at >= 0 ? at : project.cases.length - 1;
}

export function removeCase(index) {
  project.cases.splice(index, 1);
  save();
}

export function setDetail(field, value) {
  project.details[field] = text(value);
  save();
}

export const projectCsv = (sizing) => casesCsv(sizing, project.cases);

// Cases read from corv00-size input replace the project's: the count.
export function importCsv(csvText) {
  project.cases = csvCases(csvText).slice(0, CASE_LIMIT).map(checkedFields);
  save();
  return project.cases.length;
}

// The project's fields as the report's options (--project, --prepared-by,
// ...), where the module's corv00-size takes them: asked once.
let takesFields = null;
export function reportOptions(sizing) {
  takesFields ??= sizing.sizeCsv("", { report: true, project: "-" }).problem?.where !== "options";
  const options = {};
  if (!takesFields) return options;
  for (const f of PROJECT_FIELDS) {
    if (project.details[f]) options[f.replace(/_(.)/g, (_, c) => c.toUpperCase())] = project.details[f];
  }
  return options;
}
