// Cases as corv00-size's input: CSV with a header line, and back.
import { columnOf, columns, nameIn } from "./state.js";
import { csvRecords } from "./csv_records.js";

// The batch's quoting: a field with a quote, separator or line end quoted.
export function csvField(text) {
  const t = String(text ?? "");
  return /[",\r\n]/.test(t) ? `"${t.replace(/"/g, '""')}"` : t;
}

// Cases (fields under their typed names) as one CSV. A column given in SI
// by every case keeps its SI name; given both ways, the SI ones are
// converted (as the batch converts) to the screens' units, since a header
// names a column once.
export function casesCsv(sizing, cases) {
  // The columns the batch requires, the name, and an optional one that a
  // case gives.
  const given = (column) => cases.some((c) => (c[column] ?? c[nameIn(column, "si")] ?? "") !== "");
  const wanted = columns.filter((c) => c.required || c.name === "name" || given(c.name)).map((c) => c.name);
  const names = wanted.map((column) => {
    const si = nameIn(column, "si");
    return cases.some((c) => c[si] !== undefined) && cases.every((c) => c[column] === undefined) ? si : column;
  });
  const rows = cases.map((fields) => {
    let toScreens = null;
    return wanted.map((column, i) => {
      const name = names[i];
      if (fields[name] !== undefined) return csvField(fields[name]);
      if (name !== column || fields[nameIn(column, "si")] === undefined) return "";
      toScreens ??= sizing.fieldsInUnits(fields, "screens");
      return csvField(toScreens.ok ? toScreens.value[name] : fields[nameIn(column, "si")]);
    }).join(",");
  });
  return `${names.join(",")}\n${rows.map((r) => r + "\n").join("")}`;
}

// The separator corv00-size takes for its input: the one its header line
// uses most, outside quotes (comma, semicolon or tab).
function inputSeparator(header) {
  const bare = header.replace(/"[^"]*"/g, "");
  const count = (ch) => bare.split(ch).length - 1;
  const [comma, semicolon, tab] = [count(","), count(";"), count("\t")];
  return semicolon > comma && semicolon >= tab ? ";" : tab > comma && tab > semicolon ? "\t" : ",";
}

// The cases of corv00-size input, each with the input columns only, under
// the name its header gives (height or height_mm); a line with no text is
// no case.
export function csvCases(text) {
  const { header, rows } = csvRecords(text, inputSeparator);
  const names = header.map((h) => h.trim().toLowerCase());
  return rows.filter((r) => r.some((f) => f.trim() !== "")).map((r) => {
    const fields = {};
    names.forEach((name, i) => {
      if (columnOf(name) !== null) fields[name] = r[i] ?? "";
    });
    return fields;
  });
}
