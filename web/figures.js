// The case's answer: the decision in the module's words and its figures as
// the screens show them, in the page's units.
import { $, setText, element } from "./dom.js";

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
export const UNITS = {
  screens: { length: "in", temperature: "F", area: "sq. ft.", CFM: "CFM" },
  si: { length: "mm", temperature: "C", area: "m²", CFM: "m³/h" },
};
const SI_ENDING = { length: "_mm", temperature: "_c", area: "_m2", CFM: "_m3h" };

const figureName = (column, kind, units) => (units === "si" ? column + (SI_ENDING[kind] ?? "") : column);

// What a case comes to: the first line of the decision is the sentence a
// screen reader announces, the others say why.
export function showDecision(lines, hint) {
  const [sentence = "", ...why] = hint ? [hint] : lines;
  const verdict = $("verdict");
  setText(verdict, sentence);
  if (hint) verdict.className = "hint";
  else verdict.removeAttribute("class");
  const list = $("decision");
  const items = list.children;
  if (items.length === why.length) why.forEach((line, i) => setText(items[i], line));
  else list.replaceChildren(...why.map((line) => element("li", line)));
}

export function showFigures(row, units) {
  const list = $("figures");
  const shown = [];
  for (const [column, label, kind, unitsColumn] of FIGURES) {
    const key = figureName(column, kind, units);
    const value = row?.[key];
    if (value === null || value === undefined) continue;
    const unit = kind === "" ? "" : ` ${UNITS[units][kind] ?? kind}`;
    const text = unitsColumn ? `${row[unitsColumn]} unit${row[unitsColumn] === "1" ? "" : "s"}: ${value}${unit}`
      : `${value}${unit}`;
    shown.push([key, label, text, value]);
  }
  // The same figures as before (a key typed) change only their texts, which
  // lays out far less than a new list.
  const dds = list.getElementsByTagName("dd");
  if (dds.length === shown.length && shown.every(([key], i) => dds[i].dataset.column === key)) {
    shown.forEach(([, , text, value], i) => {
      setText(dds[i], text);
      if (dds[i].dataset.value !== value) dds[i].dataset.value = value;
    });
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
}
