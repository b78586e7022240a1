// The case's form: each field's name and text from the state, what is
// typed back into it, and each field's message.
import { state, columns, inputColumns, nameIn, typeField, columnOf } from "./state.js";
import { setText } from "./dom.js";

const form = () => document.getElementById("case-form");

// The field's column: its id is f-COLUMN whatever the units call it.
function columnOfInput(input) {
  return input.id?.startsWith("f-") ? input.id.slice(2) : columnOf(input.name);
}

// What the form holds when the page opens (the radio buttons' defaults).
export function readForm() {
  for (const [name, value] of new FormData(form())) {
    const column = columnOf(name);
    if (column !== null && !(column in state.fields)) state.fields[column] = { text: String(value), units: state.units };
  }
}

// An input event: the field's text as typed, in the page's units.
export function readInput(target) {
  const column = target.name ? columnOfInput(target) : null;
  if (column === null) return false;
  typeField(column, target.value);
  return true;
}

// A column's boxes, whichever units name them (the form keeps its boxes;
// only their names change), found once: a key asks for them all.
const boxesOf = new Map();
function boxes(column) {
  if (!boxesOf.has(column)) {
    boxesOf.set(column, [...form().querySelectorAll(`[name="${nameIn(column, "screens")}"], [name="${nameIn(column, "si")}"]`)]);
  }
  return boxesOf.get(column);
}

// Every field under its name in the page's units, showing its text.
export function writeForm() {
  for (const column of inputColumns) {
    const text = state.shown[column] ?? "";
    for (const box of boxes(column)) {
      box.name = nameIn(column, state.units);
      if (box.type === "radio") box.checked = box.value === text;
      else if (box.value !== text) box.value = text;
    }
  }
}

// The entry's message beside each field typed in that it would refuse; a
// stop at a figure (Overflow, Division by zero) belongs to no field.
export function showFieldErrors(result) {
  const refused = result?.refused ?? {};
  const row = result?.row ?? {};
  const typedNames = new Set();
  for (const column of inputColumns) {
    const typed = state.fields[column];
    const name = nameIn(column, typed?.units ?? state.units);
    typedNames.add(name);
    const error = document.getElementById(`e-${column}`);
    if (!error) continue;
    // A field not yet typed in is not scolded; the decision still says what is missing.
    const scold = state.touched.has(column) || (typed && typed.text !== "" && !["nema", "heater"].includes(column));
    const shown = scold ? refused[name] ?? (row.error_at === name ? row.error : "") : "";
    setText(error, shown ?? "");
    for (const el of boxes(column)) {
      if (el.hasAttribute("aria-invalid") === !!shown) continue;
      if (shown) el.setAttribute("aria-invalid", "true");
      else el.removeAttribute("aria-invalid");
    }
  }
  const atFigure = row.error && !typedNames.has(row.error_at);
  setText(document.getElementById("e-figures"), atFigure ? `${row.error} (${row.error_at})` : "");
}

// Each field's unit in the page's units, as the module spells it.
export function showUnitNames(units) {
  for (const el of document.querySelectorAll("[data-unit]")) {
    const column = columns.find((c) => c.name === el.dataset.unit);
    setText(el, `(${state.sizing.shownUnit((units === "si" ? column?.siUnit : column?.unit) ?? "")})`);
  }
}

// Each choice of units with the units its figures come in.
export function showUnitChoices(sizing) {
  for (const el of document.querySelectorAll("[data-units-of]")) {
    const units = [...new Set(sizing.outputColumns(el.dataset.unitsOf).map((c) => c.shown).filter(Boolean))];
    setText(el, `(${units.join(", ")})`);
  }
}

// Each choice sends the core's letter for what it stands for.
export function showAnswers(sizing) {
  for (const box of document.querySelectorAll("[data-answer]"))
    box.value = sizing.answers[box.name].find((a) => a.meaning === box.dataset.answer).letter;
}

// A field's hint from the batch's own description of its column.
export function showHints() {
  for (const el of document.querySelectorAll("[data-meaning-of]")) {
    const meaning = columns.find((c) => c.name === el.dataset.meaningOf)?.meaning ?? "";
    setText(el, meaning.charAt(0).toUpperCase() + meaning.slice(1) + ".");
  }
}
