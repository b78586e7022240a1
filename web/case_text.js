// Cases as corv00-size's input: CSV with a header line, and back.
import { columnOf, columns, nameIn } from "./state.js";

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

// A CSV's records as corv00-size reads its input: the separator that the
// header line uses most (comma, semicolon or tab), quotes doubled inside
// quotes, CRLF or LF. Each case keeps the input columns only, under the
// name its header gives (height or height_mm).
export function csvCases(text) {
  const body = text.replace(/^\ufeff/, "");
  const sepLine = /^sep=(.)\r?\n/i.exec(body);
  const rest = sepLine ? body.slice(sepLine[0].length) : body;
  const first = rest.slice(0, rest.indexOf("\n") >>> 0).replace(/"[^"]*"/g, "");
  const count = (ch) => first.split(ch).length - 1;
  const [comma, semicolon, tab] = [count(","), count(";"), count("\t")];
  const separator = sepLine ? sepLine[1]
    : semicolon > comma && semicolon >= tab ? ";" : tab > comma && tab > semicolon ? "\t" : ",";
  const records = [];
  let record = [];
  let field = "";
  let quoted = false;
  let content = false;
  const end = () => {
    record.push(field);
    if (content || record.length > 1) records.push(record);
    record = [];
    field = "";
    content = false;
  };
  for (let i = 0; i < rest.length; ++i) {
    const ch = rest[i];
    if (quoted) {
      if (ch !== '"') field += ch;
      else if (rest[i + 1] === '"') field += rest[++i];
      else quoted = false;
    } else if (ch === '"') quoted = content = true;
    else if (ch === separator) {
      record.push(field);
      field = "";
    } else if (ch === "\n") end();
    else if (ch !== "\r" || rest[i + 1] !== "\n") {
      field += ch;
      content = true;
    }
  }
  if (field !== "" || record.length) end();
  const [header = [], ...rows] = records;
  const names = header.map((h) => h.trim().toLowerCase());
  return rows.map((r) => {
    const fields = {};
    names.forEach((name, i) => {
      if (columnOf(name) !== null) fields[name] = r[i] ?? "";
    });
    return fields;
  });
}
