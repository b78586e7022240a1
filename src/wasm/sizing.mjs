// The sizing of corv00 and corv00-size, compiled to WebAssembly: the same
// C++ and so the same figures, to the last digit.
//
//   import { loadSizing } from "corv00-sizing";
//   const sizing = await loadSizing();
//   sizing.sizeCsv(text, { json: true })  -> { bytes, output, status, message, reportBytes, report }
//   sizing.sizeCase({ height: "36", ... }, options) -> { row, refused, decision, chart }
//   sizing.caseScreen({ height: "36", ... })          -> { text, attr }: the program's result screen
//   sizing.fieldsInUnits({ height: "36", ... }, "si") -> { height_mm: "914.4", ... }
//   sizing.chartStyle                                  the charts' stylesheet
import createCore from "./corv00_core.mjs";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The input columns, in the order of corv00-size's header.
export const inputColumns = Object.freeze(
  ["name", "height", "width", "depth", "covered", "ambient", "desired", "measured", "watts", "nema", "heater"]);

// The columns that corv00-size also reads in SI, under these names.
export const siInputColumns = Object.freeze({
  height: "height_mm", width: "width_mm", depth: "depth_mm",
  ambient: "ambient_c", desired: "desired_c", measured: "measured_c",
});

function isNode() {
  return typeof process === "object" && process.versions != null && process.versions.node != null;
}

// Node's loader cannot fetch the .wasm beside it: hand it the bytes.
async function nodeWasmBinary() {
  const { readFile } = await import(/* webpackIgnore: true */ /* @vite-ignore */ "node:fs/promises");
  return readFile(new URL("./corv00_core.wasm", import.meta.url));
}

function csvField(text) {
  const t = String(text ?? "");
  return /[",\r\n]/.test(t) ? `"${t.replace(/"/g, '""')}"` : t;
}

// The options object as the lines the module reads; unknown names are
// passed on so that the module, not this wrapper, refuses them.
function optionLines(options) {
  const lines = [];
  for (const [name, value] of Object.entries(options ?? {})) {
    if (value === undefined) continue;
    const v = typeof value === "boolean" ? (value ? "1" : "0") : String(value);
    if (/[\n=]/.test(name) || v.includes("\n")) throw new TypeError(`option ${name}: no line ends or '=' in it`);
    lines.push(`${name}=${v}`);
  }
  return lines.join("\n");
}

export async function loadSizing(moduleOptions = {}) {
  const given = { ...moduleOptions };
  if (given.wasmBinary === undefined && isNode()) given.wasmBinary = await nodeWasmBinary();
  const core = await createCore(given);

  // Copies bytes into the module's memory for the length of one call.
  function withBytes(bytes, use) {
    const p = core._malloc(Math.max(bytes.length, 1));
    try {
      core.HEAPU8.set(bytes, p);
      return use(p, bytes.length);
    } finally {
      core._free(p);
    }
  }
  const take = (data, size) => core.HEAPU8.slice(data, data + size);
  const resultBytes = () => take(core._corv00_result_data(), core._corv00_result_size());
  const resultText = () => decoder.decode(resultBytes());
  const toBytes = (input) => (typeof input === "string" ? encoder.encode(input) : new Uint8Array(input));

  function sizeCsv(input, options = {}) {
    const opts = encoder.encode(optionLines(options));
    const status = withBytes(toBytes(input), (p, n) =>
      withBytes(opts, (q, m) => core._corv00_size_csv(p, n, q, m)));
    const bytes = resultBytes();
    const message = decoder.decode(take(core._corv00_message_data(), core._corv00_message_size()));
    // A written report is never empty: none is null.
    const reportSize = core._corv00_report_size();
    const reportBytes = reportSize ? take(core._corv00_report_data(), reportSize) : null;
    return { bytes, output: decoder.decode(bytes), status, message,
      reportBytes, report: reportBytes && decoder.decode(reportBytes) };
  }

  // Each column under the name the fields give it: its SI name where that
  // is the one given.
  function caseCsv(fields) {
    const names = inputColumns.map((c) => {
      const si = siInputColumns[c];
      if (si === undefined || fields?.[si] === undefined) return c;
      if (fields[c] !== undefined) throw new TypeError(`fields: ${c} and ${si} both given`);
      return si;
    });
    return encoder.encode(`${names.join(",")}\n${names.map((c) => csvField(fields?.[c])).join(",")}\n`);
  }
  function resultJson() {
    const result = JSON.parse(resultText());
    if (result.problem !== undefined) throw new Error(result.problem);
    return result;
  }
  function caseJson(fields, options, part) {
    const opts = encoder.encode(optionLines(options));
    withBytes(caseCsv(fields), (p, n) => withBytes(opts, (q, m) => core._corv00_size_case(p, n, q, m, part)));
    return resultJson();
  }
  // The fields under the names of the units, each converted as the batch
  // converts it; the other fields as they are.
  function fieldsInUnits(fields, units) {
    if (units !== "si" && units !== "screens") throw new TypeError(`units: si or screens, not ${units}`);
    withBytes(caseCsv(fields), (p, n) => core._corv00_fields_in_units(p, n, units === "si" ? 1 : 0));
    const converted = resultJson();
    const rest = Object.fromEntries(Object.entries(fields ?? {}).filter(([k]) =>
      !Object.keys(siInputColumns).includes(k) && !Object.values(siInputColumns).includes(k)));
    return { ...rest, ...converted };
  }

  const sizeCase = (fields, options = {}) => caseJson(fields, options, 0);
  const caseScreen = (fields, options = {}) => caseJson(fields, options, 1).screen;

  const call = (f) => { f(); return resultText(); };
  const features = JSON.parse(call(() => core._corv00_features()));
  return Object.freeze({
    sizeCsv,
    sizeCase,
    caseScreen,
    fieldsInUnits,
    describe: () => call(() => core._corv00_describe()),
    version: call(() => core._corv00_version()),
    chartStyle: call(() => core._corv00_chart_style()),
    features,
  });
}
