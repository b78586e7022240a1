// The case's answer: the decision in the module's words and its figures as
// the screens show them, in the page's units.
import { $, setText, element } from "./dom.js";
import { columns } from "./state.js";

// The figures a case's row gives, from the batch's own list of output
// columns: each number with a unit, labelled with the first clause of its
// meaning, a count of units shown with the temperature that follows it,
// and the texts that go with a figure. The inputs, shown in the form, are
// left out.
const figureLists = new Map(); // units -> [{ name, label, unit, count }]
function figureList(sizing, units) {
  if (figureLists.has(units)) return figureLists.get(units);
  const all = sizing.outputColumns(units);
  const inputs = new Set(columns.flatMap((c) => [c.name, c.si].filter(Boolean)));
  const label = (meaning) => {
    const clause = meaning.split(/; | \(|, when |, where |, or /)[0];
    return clause.charAt(0).toUpperCase() + clause.slice(1);
  };
  const prefix = (name) => name.split("_")[0];
  const list = [];
  all.forEach((c, i) => {
    if (inputs.has(c.name) || c.name === "line") return;
    const next = all[i + 1];
    const before = all[i - 1];
    if (c.type === "number" && c.unit === "" && next?.type === "number" && next.unit !== "") {
      // A count (heat exchangers needed) and the temperature with them: one line.
      list.push({ name: next.name, label: label(c.meaning), unit: next.shown, count: c.name });
    } else if (c.type === "number" && c.unit !== "" && !list.some((f) => f.name === c.name)) {
      list.push({ name: c.name, label: label(c.meaning), unit: c.shown });
    } else if (c.type === "text" && before?.unit && prefix(before.name) === prefix(c.name)) {
      // A text that goes with the figure before it (its catalog number, or
      // that none is needed); a meaning that is itself the text borrows
      // that figure's label.
      const own = label(c.meaning);
      list.push({ name: c.name, label: own === own.toUpperCase() ? label(before.meaning) : own, unit: "" });
    }
  });
  figureLists.set(units, list);
  return list;
}

// What a case comes to: the decision's sentences (what is needed and why)
// are what a screen reader announces; the notes (supply notes) are not.
export function showDecision(sentences, notes, hint) {
  const sentence = hint ?? sentences.join(" ");
  const why = hint ? [] : notes;
  const verdict = $("verdict");
  setText(verdict, sentence);
  if (hint) verdict.className = "hint";
  else verdict.removeAttribute("class");
  const list = $("decision");
  const items = list.children;
  if (items.length === why.length) why.forEach((line, i) => setText(items[i], line));
  else list.replaceChildren(...why.map((line) => element("li", line)));
}

let figuresShown = []; // [column, label, text, value] of each figure in the list
export function showFigures(sizing, result, units) {
  const list = $("figures");
  const row = result?.row;
  const shown = [];
  // The case's status and the equipment chosen, in the core's words.
  if (result?.status) shown.push(["status", "Status", result.status.words, result.status.kind]);
  if (result?.chosen && result.status?.kind !== "not_sized") shown.push(["chosen", "Chosen", result.chosen, result.chosen]);
  for (const { name, label, unit, count } of figureList(sizing, units)) {
    const value = row?.[name];
    if (value === null || value === undefined) continue;
    const text = `${value}${unit ? ` ${unit}` : ""}`;
    shown.push([name, label, count ? `${row[count]}: ${text}` : text, value]);
  }
  // The same figures as before (a key typed) change only their texts, which
  // lays out far less than a new list; what differs is found against the
  // list as written, not read back from the page.
  const dds = list.getElementsByTagName("dd");
  if (dds.length === shown.length && shown.every(([key], i) => figuresShown[i]?.[0] === key)) {
    shown.forEach(([, , text, value], i) => {
      if (figuresShown[i][2] !== text) setText(dds[i], text);
      if (figuresShown[i][3] !== value) dds[i].dataset.value = value;
    });
    figuresShown = shown;
    return;
  }
  const items = [];
  for (const [key, label, text, value] of shown) {
    const dd = element("dd", text);
    dd.dataset.column = key;
    dd.dataset.value = value;
    items.push(element("dt", label), dd);
  }
  list.replaceChildren(...items);
  figuresShown = shown;
}
