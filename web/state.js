// The page's one state object and the rules that change it. Views read it
// and draw; the controller (app.js) calls these on events and then redraws.
import { columns, inputColumns, siInputColumns } from "./module/sizing.mjs";

export const state = {
  sizing: null, // the module, once loaded
  units: "screens", // the units the page shows: "screens" or "si"
  // input column -> { text, units }: each field as typed, and the units it
  // was typed in. A field keeps its typed text through unit switches, so a
  // switch never changes the answer (80 F stays 80, not 26.7 C read back).
  fields: {},
  touched: new Set(), // input columns edited since the page opened
  shown: {}, // input column -> the text its field shows (converted where typed in the other units)
  result: null, // the module's last answer for the case
  mode: "case", // "case", "table" or "project"
  table: null, // see table.js
};

export { columns, inputColumns, siInputColumns };

// A column's name in the given units: height_mm in SI.
export function nameIn(column, units) {
  return units === "si" ? siInputColumns[column] ?? column : column;
}

// The column an input field's name stands for, whichever units it is in.
const bySiName = Object.fromEntries(Object.entries(siInputColumns).map(([c, si]) => [si, c]));
export function columnOf(name) {
  return bySiName[name] ?? (inputColumns.includes(name) ? name : null);
}

// Typed into a field: its text is now in the page's units.
export function typeField(column, text) {
  state.fields[column] = { text, units: state.units };
  state.shown[column] = text;
  state.touched.add(column);
}

// The case as typed, each field under the name of the units it was typed
// in: what is sized, whatever the page shows.
export function caseFields() {
  const fields = {};
  for (const column in state.fields) {
    const { text, units } = state.fields[column];
    fields[nameIn(column, units)] = text;
  }
  return fields;
}

// Every field's text in the page's units, converted (as the batch converts
// a figure) only where it was typed in the other units.
function refreshShown() {
  const answer = state.sizing.fieldsInUnits(caseFields(), state.units);
  const converted = answer.ok ? answer.value : {};
  state.shown = {};
  for (const [column, { text, units }] of Object.entries(state.fields)) {
    state.shown[column] = units === state.units ? text : converted[nameIn(column, state.units)] ?? text;
  }
}

export function switchUnits(units) {
  state.units = units;
  refreshShown();
}

// A whole case given at once (a link, a project's case): every field as
// given, under its name in the units it is given in; none touched.
export function loadCase(fields) {
  state.fields = {};
  for (const [name, text] of Object.entries(fields)) {
    const column = columnOf(name);
    if (column === null) continue;
    state.fields[column] = { text, units: name === column ? "screens" : "si" };
  }
  state.touched = new Set();
  refreshShown();
}

// No field typed at all: nothing to size yet.
export function caseIsEmpty() {
  return Object.entries(state.fields).every(([column, { text }]) =>
    column === "nema" || column === "heater" || text.trim() === "");
}
