// The sizing of corv00 and corv00-size, compiled to WebAssembly: the same
// C++ and so the same figures, to the last digit. Every call answers
// { ok: true, value } or { ok: false, problem: { where, message, stderr } }.
//
//   import { loadSizing } from "corv00-sizing";
//   const sizing = await loadSizing();
//   sizing.sizeCsv(bytesOrText, { json: true, units: "si", encoding: "UTF-16LE", ... })
//   sizing.sizeCase({ height: "36", ... }, { units: "si" })
//   sizing.resultScreen({ height: "36", ... })
//   sizing.fieldsInUnits({ height: "36", ... }, "si")
//   decodeInput(bytes, { encoding })          the text sizeCsv sizes for those bytes
import createCore from "./corv00_core.mjs";
import { decodeInput } from "./decode.mjs";
import { columns, inputColumns, siInputColumns } from "./input_columns.mjs";

export { columns, decodeInput, inputColumns, siInputColumns };

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function isNode() {
  return typeof process === "object" && process.versions != null && process.versions.node != null;
}

// Node's loader cannot fetch the .wasm beside it: hand it the bytes.
async function nodeWasmBinary() {
  const { readFile } = await import(/* webpackIgnore: true */ /* @vite-ignore */ "node:fs/promises");
  return readFile(new URL("./corv00_core.wasm", import.meta.url));
}

// The options object as corv00-size's arguments: each key a long option
// (decimalComma is --decimal-comma), true the bare flag, false or undefined
// none, anything else --name=value. The command's own table reads them, so
// an unknown or refused one gets its words. report is the module's: the
// report comes back in the answer.
function optionArgs(options) {
  const args = [];
  for (const [key, value] of Object.entries(options ?? {})) {
    if (key === "report" || value === undefined || value === false || value === null) continue;
    const name = `--${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
    args.push(value === true ? name : `${name}=${value}`);
  }
  return args;
}

function deepFreeze(o) {
  for (const v of Object.values(o)) if (v && typeof v === "object") deepFreeze(v);
  return Object.freeze(o);
}

// Today as YYYY-MM-DD in the local calendar, as corv00-size dates its report.
function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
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
  const resultText = () => decoder.decode(take(core._corv00_result_data(), core._corv00_result_size()));
  const answer = () => JSON.parse(resultText());
  // A call with a JSON request, its answer.
  function ask(f, request, input) {
    const req = encoder.encode(JSON.stringify(request));
    if (input === undefined) withBytes(req, (p, n) => f(p, n));
    else withBytes(input, (p, n) => withBytes(req, (q, m) => f(p, n, q, m)));
    return answer();
  }
  const call = (f) => { f(); return resultText(); };

  function sizeCsv(input, options = {}) {
    const bytes = typeof input === "string" ? encoder.encode(input) : new Uint8Array(input);
    const args = optionArgs(options.report === true && options.date === undefined ? { ...options, date: today() }
      : options);
    const read = ask(core._corv00_read_options, { args, report: options.report ?? false });
    if (!read.ok) return read;
    const { encoding, separator } = read.value;
    const decoded = decodeInput(bytes, { encoding, delimiter: separator === "\t" ? "tab" : separator || undefined });
    const run = (text, mark) => ask(core._corv00_size_csv, { args, report: options.report === true, decoded: true,
      mark }, encoder.encode(text));
    if (!decoded.ok) {
      // The command reads as it decodes: it takes the header and sizes the
      // records before the bytes it cannot decode, then stops there. A
      // header it refuses is the problem it meets first.
      const { before, mark, ...problem } = decoded.problem;
      const lines = before.slice(0, Math.max(before.lastIndexOf("\n"), before.lastIndexOf("\r")) + 1);
      const r = /[^\s,;]/.test(lines) ? run(lines, mark) : null;
      const out = r ? take(core._corv00_output_data(), core._corv00_output_size()) : new Uint8Array();
      const first = r && !r.ok ? r.problem : problem;
      return { ok: false, problem: { ...first, bytes: out, output: decoder.decode(out) } };
    }
    const { text, mark } = decoded.value;
    const r = run(text, mark);
    const out = take(core._corv00_output_data(), core._corv00_output_size());
    if (!r.ok) return { ok: false, problem: { ...r.problem, bytes: out, output: decoder.decode(out) } };
    // A written report is never empty: none is null.
    const reportSize = core._corv00_report_size();
    const reportBytes = reportSize ? take(core._corv00_report_data(), reportSize) : null;
    return { ok: true, value: { ...r.value, bytes: out, output: decoder.decode(out), text,
      reportBytes, report: reportBytes && decoder.decode(reportBytes) } };
  }

  // The report alone: the file corv00-size --report FILE writes for the input.
  function report(input, options = {}) {
    const r = sizeCsv(input, { ...options, report: true });
    if (!r.ok) return r;
    const { reportBytes, report: html, exitStatus, message } = r.value;
    return { ok: true, value: { bytes: reportBytes, html, exitStatus, message } };
  }

  // The fields as texts: a number is the text it prints as; undefined and
  // null are a field not given.
  function fieldTexts(fields) {
    if (fields === null || typeof fields !== "object") throw new TypeError("fields: an object of texts");
    const texts = {};
    for (const [k, v] of Object.entries(fields)) {
      if (v !== undefined && v !== null) texts[k] = typeof v === "number" ? String(v) : v;
    }
    return texts;
  }

  // chart: false leaves the report's SVG out, which a page drawing the
  // chart data spends a key's time on for nothing.
  const sizeCase = (fields, { chart, ...options } = {}) =>
    ask(core._corv00_size_case, { fields: fieldTexts(fields), args: optionArgs(options), chart });
  const resultScreen = (fields, options = {}) =>
    ask(core._corv00_result_screen, { fields: fieldTexts(fields), args: optionArgs(options) });
  // The fields under the names of the units, each converted as the batch
  // converts it.
  function fieldsInUnits(fields, units) {
    const r = ask(core._corv00_fields_in_units, { fields: fieldTexts(fields), units });
    if (!r.ok) return r;
    const converted = new Set(columns.flatMap((c) => (c.si ? [c.name, c.si] : [])));
    const rest = Object.entries(fieldTexts(fields)).filter(([k]) => !converted.has(k));
    return { ok: true, value: { ...Object.fromEntries(rest), ...r.value } };
  }

  // corv00-size --describe --json: every input and output column, its
  // units in both systems, its meaning.
  const described = deepFreeze(JSON.parse(call(() => core._corv00_describe_json())));
  // The output columns written in the units ("screens" or "si"), in their
  // order: { name, unit, type, meaning } as the rows and the table name them.
  // shown: the unit as a reader writes it ("\u00B0F" for F), as the report and
  // the words spell it.
  const unitWords = deepFreeze(JSON.parse(call(() => core._corv00_unit_words())));
  const shownUnit = (unit) => unitWords[unit] ?? unit;
  const outputColumns = (units) => described.output
    .filter((c) => units === "si" || !c.si_only)
    .map((c) => {
      const unit = units === "si" ? c.si_unit : c.unit;
      return { name: units === "si" ? c.si_name : c.name, unit, shown: shownUnit(unit), type: c.type,
        meaning: c.meaning };
    });

  return Object.freeze({
    sizeCsv,
    report,
    sizeCase,
    resultScreen,
    fieldsInUnits,
    decodeInput,
    columns,
    catalogue: deepFreeze(JSON.parse(call(() => core._corv00_catalogue()))),
    answers: deepFreeze(JSON.parse(call(() => core._corv00_answers()))),
    statusWords: Object.freeze(JSON.parse(call(() => core._corv00_status_words()))),
    describe: ({ json = false } = {}) => (json ? described : call(() => core._corv00_describe())),
    outputColumns,
    shownUnit,
    version: call(() => core._corv00_version()),
    chartStyle: call(() => core._corv00_chart_style()),
  });
}
