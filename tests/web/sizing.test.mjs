// The module under Node: corv00-size's bytes, status and message for the same
// input, options and encodings, one case's row and words, and the weight.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import path from "node:path";
import { haveModule, loadSizing, packageDir, sizeCommand } from "./module_paths.mjs";

const { inputColumns, decodeInput } = haveModule ? await import(path.join(packageDir, "sizing.mjs")) : {};

const skip = haveModule ? false : "no wasm build (cmake --preset wasm)";
const sizing = haveModule ? await loadSizing() : null;

const header = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater";
const panels = [
  header,
  "MCC-1,36,24,12,,95,80,,500,N,U",
  "PLC-2,36,24,12,,80,95,,500,N,",
  "DRV-3,48,36,16,TR,90,100,,300,Y,",
  '"Pump, east",36,24,12,,95,100,110,,Y,I',
  "OUT-5,72,36,24,B,0,70,,0,N,I",
  "BAD-6,36,24,12,,95,80x,,500,N,",
].join("\n") + "\n";

function native(input, args) {
  const r = spawnSync(sizeCommand, args, { input, env: {} });
  return { bytes: new Uint8Array(r.stdout), status: r.status, message: r.stderr.toString() };
}

// sizeCsv's answer as the command's three ways out: a problem is exit status 2.
function asCommand(r) {
  if (r.ok) return { bytes: r.value.bytes, status: r.value.exitStatus, message: r.value.message };
  return { bytes: r.problem.bytes ?? new Uint8Array(), status: 2, message: r.problem.stderr };
}
// The value of an answer that must be one.
function value(r) {
  assert.equal(r.ok, true, JSON.stringify(r.problem));
  return r.value;
}
const needCommand = skip || (!sizeCommand && "CORV00_SIZE not set");

// Inputs that reach each way out of the batch: sized rows, error rows, a
// header it cannot use, no input, bytes that are not UTF-8, bad quoting.
const inputs = [
  ["the README's panels", panels],
  ["an empty input", ""],
  ["an unknown column", "height,width,colour\n1,2,3\n"],
  ["a missing column", "height,width\n1,2\n"],
  ["a name that is not UTF-8", new Uint8Array([...new TextEncoder().encode(header + "\n"), 0xff, 0x41,
    ...new TextEncoder().encode(",36,24,12,,95,80,,500,N,U\n")])],
  ["bad quoting and a short record", header + '\n"open,36\nA,1,2\n'],
  ["a stop in the figures", header + "\nBIG,9999,9999,9999,,95,80,,99999,N,U\n"],
  ["SI columns, a refused one among them",
    "name,height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured_c,watts,nema,heater\n" +
    "MCC-1,914.4,609.6,304.8,,35,26.7,,500,N,U\nDRV-3,1219.2,914.4,406.4,TR,32.2,37.8,,300,Y,\n" +
    "BAD,914,610,305,,35,26.67x,,500,N,U\n"],
];

test("sizeCsv gives corv00-size's bytes, status and message", { skip: needCommand }, () => {
  for (const [what, input] of inputs) {
    for (const [json, units] of [[false, "screens"], [true, "screens"], [false, "si"], [true, "si"]]) {
      const got = asCommand(sizing.sizeCsv(input, { json, units }));
      const want = native(input, [...(json ? ["--json"] : []), "--units", units]);
      const how = `${what}, json ${json}, units ${units}`;
      assert.deepEqual(got.bytes, want.bytes, `${how}: output`);
      assert.equal(got.status, want.status, `${how}: status`);
      assert.equal(got.message, want.message, `${how}: message`);
    }
  }
});

// Each option as the command takes it, and the ones it refuses, in its words.
test("sizeCsv's options are corv00-size's, read by its own table", { skip: needCommand }, () => {
  const semicolons = "name;height;width;depth;covered;ambient;desired;measured;watts;nema;heater\n" +
    "A;36;24;12;;95;80;;500,5;N;U\nB;36;24;12;;95;80;;50.5;N;\n";
  const extra = `${header},colour\nA,36,24,12,,95,80,,500,N,U,red\n`;
  const cases = [
    [{ delimiter: ";" }, ["--delimiter=;"], semicolons],
    [{ delimiter: "tab" }, ["--delimiter=tab"], semicolons],
    [{ decimalComma: "no" }, ["--decimal-comma=no"], semicolons],
    [{ decimalComma: true }, ["--decimal-comma"], panels],
    [{ strict: true }, ["--strict"], extra],
    [{ strict: false }, [], extra],
    [{ bom: "yes" }, ["--bom=yes"], panels],
    [{ bom: true, json: true }, ["--bom", "--json"], panels],
    [{ units: "imperial" }, ["--units=imperial"], panels],
    [{ units: "metric" }, ["--units=metric"], panels],
    [{ units: "" }, ["--units="], panels],
    [{ delimiter: "|" }, ["--delimiter=|"], panels],
    [{ decimalComma: "maybe" }, ["--decimal-comma=maybe"], panels],
    [{ bom: "perhaps" }, ["--bom=perhaps"], panels],
    [{ encoding: "" }, ["--encoding="], panels],
    [{ colour: "red" }, ["--colour=red"], panels],
    [{ describe: true }, null, panels],
  ];
  for (const [options, args, input] of cases) {
    const got = sizing.sizeCsv(input, options);
    if (args === null) {
      assert.equal(got.problem.where, "options", JSON.stringify(options));
      continue;
    }
    assert.deepEqual(asCommand(got), native(input, args), JSON.stringify(options));
    if (!got.ok) assert.equal(`corv00-size: ${got.problem.message}\n`, got.problem.stderr.split("Try")[0]);
  }
  const metric = sizing.sizeCase({ height: "1" }, { units: "metric" });
  assert.deepEqual([metric.ok, metric.problem.message], [false, "--units takes si or screens, not 'metric'"]);
});

const utf16 = (text, le, mark) => {
  const b = new Uint8Array((mark ? 2 : 0) + text.length * 2);
  if (mark) b.set(le ? [0xff, 0xfe] : [0xfe, 0xff]);
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i), at = (mark ? 2 : 0) + 2 * i;
    b[at + (le ? 0 : 1)] = c & 0xff;
    b[at + (le ? 1 : 0)] = c >> 8;
  }
  return b;
};
const bytes = (...parts) => new Uint8Array(parts.flatMap((p) => (typeof p === "string"
  ? [...new TextEncoder().encode(p)] : [...p])));
const named = `${header}\nMüller ’1’,36,24,12,,95,80,,500,N,U\n`;
// Windows-1252 bytes: é, the euro sign, and the five it leaves undefined.
const cp1252Name = bytes(`${header}\n`, [0x53, 0xe9, 0x80, 0x81, 0x8d, 0x8f, 0x90, 0x9d],
  ",36,24,12,,95,80,,500,N,U\n");

// The module decodes in JavaScript with the browser's TextDecoder, where the
// command uses iconv; both must read (and refuse) the same bytes alike.
const encodings = [
  ["UTF-16LE with its mark", utf16(named, true, true), []],
  ["UTF-16BE with its mark", utf16(named, false, true), []],
  ["UTF-16LE without a mark, unnamed", utf16(named, true, false), []],
  ["UTF-16LE without a mark, named", utf16(named, true, false), ["--encoding=UTF-16LE"]],
  ["UTF-16BE without a mark, named", utf16(named, false, false), ["--encoding=utf-16be"]],
  ["UTF-16 named, its mark read", utf16(named, true, true), ["--encoding=UTF-16"]],
  ["UTF-16LE named on a file with its mark", utf16(named, true, true), ["--encoding=UTF-16LE"]],
  ["UTF-16 cut to an odd length", utf16(named, true, true).subarray(0, 101), []],
  ["UTF-16 cut inside a surrogate pair", bytes(utf16(`${header}\nA`, true, true), [0x3d, 0xd8]), []],
  ["UTF-16 with a lone surrogate", bytes(utf16(`${header}\nA`, true, true), [0x00, 0xdc],
    utf16(",36,24,12,,95,80,,500,N,U\n", true, false)), ["--encoding=UTF-16LE"]],
  ["Windows-1252 guessed, undefined bytes too", cp1252Name, []],
  ["Windows-1252 named", cp1252Name, ["--encoding=CP1252"]],
  ["Windows-1252 in the header", bytes("name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater,",
    [0x4e, 0xb0], "\nA,36,24,12,,95,80,,500,N,U,x\n"), []],
  ["UTF-8 and Windows-1252 fields in one file", bytes(`${header}\nMü,36,24,12,,95,80,,500,N,U\n`, [0x4d, 0xfc],
    ",36,24,12,,95,80,,500,N,U\n"), []],
  ["a quoted Windows-1252 name holding a separator and quotes", bytes(`${header}\n\x22`, [0x4d, 0xfc],
    ", \x22\x22x\x22\x22\x22,36,24,12,,95,80,,500,N,U\n"), []],
  // One field as the semicolons split it, UTF-8 and Windows-1252 in it: read whole as Windows-1252.
  ...[[], ["--delimiter=;"]].map((args) => [`a mixed field in a semicolon file ${args.join(" ")}`,
    bytes(`${header.replace(/,/g, ";")}\nM`, [0xc3, 0xbc, 0x2c, 0x80], ";36;24;12;;95;80;;500;N;U\n"), args]),
  ["UTF-8 with its mark", bytes([0xef, 0xbb, 0xbf], named), []],
  ["invalid UTF-8 named UTF-8", bytes(`${header}\nA\nB`, [0x4d, 0xe2, 0x28, 0xa1], ",36,24,12,,95,80,,500,N,U\n"),
    ["--encoding=UTF-8"]],
  ["Latin-1 named: 0x80 is no euro sign", cp1252Name, ["--encoding=ISO-8859-1"]],
  ["ASCII named, a byte above 127", cp1252Name, ["--encoding=ASCII"]],
  ["an encoding nobody knows", bytes(named), ["--encoding=NO-SUCH-CODE"]],
];

test("the module reads every encoding as corv00-size does", { skip: needCommand }, () => {
  for (const [what, input, args] of encodings) {
    const option = (name) => args.find((a) => a.startsWith(`--${name}=`))?.split("=")[1];
    const [encoding, delimiter] = [option("encoding"), option("delimiter")];
    for (const json of [false, true]) {
      const got = asCommand(sizing.sizeCsv(input, { encoding, delimiter, json }));
      assert.deepEqual(got, native(input, [...args, ...(json ? ["--json"] : [])]), `${what}, json ${json}`);
    }
  }
});

// The page fills its text box with the decoded text and sizes that: the
// same rows as the bytes give.
test("decodeInput's text sizes to the same rows as the bytes", { skip }, () => {
  const noMark = (b) => new TextDecoder().decode(b).replace(/^\ufeff/, "");
  for (const [what, input, args] of encodings) {
    const option = (name) => args.find((a) => a.startsWith(`--${name}=`))?.split("=")[1];
    const [encoding, delimiter] = [option("encoding"), option("delimiter")];
    const d = decodeInput(input, { encoding, delimiter });
    const r = sizing.sizeCsv(input, { encoding, delimiter });
    assert.equal(d.ok, r.ok || r.problem.message !== d.problem?.message, what);
    if (!d.ok) continue;
    assert.equal(noMark(asCommand(sizing.sizeCsv(d.value.text, { delimiter })).bytes), noMark(asCommand(r).bytes), what);
  }
  assert.equal(value(decodeInput(cp1252Name)).text.split("\n")[1].split(",")[0],
    "Sé€\u0081\u008d\u008f\u0090\u009d");
});

// Everything the page loads, gzipped as a server would send it.
test("the page and its module weigh at most 150 kB gzipped", { skip }, () => {
  const site = path.join(packageDir, "../site");
  const files = readdirSync(site, { recursive: true }).filter((f) => !f.startsWith(".") &&
    /\.(html|js|mjs|css|wasm|svg|webmanifest|json)$/.test(f));
  const size = (f) => gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length;
  const total = files.reduce((n, f) => n + size(f), 0);
  const module = files.filter((f) => f.startsWith("module")).reduce((n, f) => n + size(f), 0);
  console.log(`weight: ${(total / 1000).toFixed(1)} kB gzipped in ${files.length} files, the module ` +
    `${(module / 1000).toFixed(1)} kB of it`);
  assert.ok(total <= 150_000, `${total} bytes`);
});

test("sizeCsv's report is the file corv00-size --report writes", { skip: needCommand },
  () => {
    const scratch = mkdtempSync(path.join(tmpdir(), "corv00-report-"));
    try {
      for (const [what, input, units] of inputs.flatMap(([w, i]) => [[w, i, "screens"], [w, i, "si"]])) {
        const file = path.join(scratch, "report.html");
        rmSync(file, { force: true });
        const want = native(input, ["--units", units, "--report", file]);
        const answer = sizing.sizeCsv(input, { units, report: true });
        assert.deepEqual(asCommand(answer), want, what);
        if (!existsSync(file)) {
          assert.equal(answer.ok, false, `${what}: no report`);
          continue;
        }
        const got = value(answer);
        assert.deepEqual(got.reportBytes, new Uint8Array(readFileSync(file)), `${what}: report`);
        assert.equal(got.report, new TextDecoder().decode(got.reportBytes));
      }
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    assert.equal(value(sizing.sizeCsv(panels)).reportBytes, null);
    assert.deepEqual(value(sizing.report(panels, { date: "2026-01-02" })).bytes,
      value(sizing.sizeCsv(panels, { report: true, date: "2026-01-02" })).reportBytes);
  });

test("sizeCsv on the README's panels", { skip }, () => {
  const r = value(sizing.sizeCsv(panels));
  const rows = r.output.split("\n");
  assert.equal(rows[1], "2,MCC-1,36,24,12,22,22,95,80,,500,186,Y,,,,,,,,,,,,,2037,QX-5303-LC,,,HEATER IS NOT REQUIRED,,");
  assert.equal(rows[6], "7,BAD-6,,,,,,,,,,,,,,,,,,,,,,,,,,,,,Redo from start,desired");
  assert.deepEqual([r.exitStatus, r.cases, r.notSized], [1, 6, 1]);
  assert.equal(r.message, "corv00-size: 1 of 6 cases could not be sized\n");
  const lines = value(sizing.sizeCsv(panels, { json: true })).output.trim().split("\n").map((l) => JSON.parse(l));
  assert.equal(lines[3].name, "Pump, east");
  assert.equal(lines[3].heater_watts, 8);
});

test("sizeCase's fields that make no case are a problem, a case not sized is none", { skip }, () => {
  for (const [fields, message] of [
    [{ colour: "red" }, "unknown field 'colour'"],
    [{ height: "1", height_mm: "25.4" }, "column 'height' (as 'height', 'height_mm') given twice"],
    [{ height: {} }, "field 'height' is no text"],
  ]) {
    const r = sizing.sizeCase(fields);
    assert.deepEqual([r.ok, r.problem.where, r.problem.message], [false, "fields", message], JSON.stringify(fields));
  }
  // Numbers are the texts they print as; null and undefined fields not given.
  assert.equal(value(sizing.sizeCase({ height: 36, width: "24", depth: 12, ambient: 95, desired: 80, watts: 500,
    nema: "N", covered: null, heater: undefined })).row.ac_btuh, "2037");
  assert.deepEqual(value(sizing.sizeCase({})).status, { kind: "not_sized", words: "not sized" });
});

test("sizeCase: the row and the refused fields", { skip }, () => {
  const cases = [
    [{ height: "36", width: "24", depth: "12", ambient: "95", desired: "80", watts: "500", nema: "N" },
      { enclosure_temp: "186", ac_btuh: "2037", ac_model: "QX-5303-LC" }, {}],
    [{ height: "48", width: "36", depth: "16", covered: "TR", ambient: "90", desired: "100", watts: "300", nema: "y" },
      { wv6300_units: "1", wv6300_temp: "100", wv6400_temp: "98", ac_btuh: "1024" }, {}],
    [{ height: "72", width: "36", depth: "24", covered: "B", ambient: "0", desired: "70", watts: "0", heater: "i" },
      { heater_watts: "370", cooling: "N" }, {}],
    [{ height: "0", width: "2x", depth: "1e99", covered: "TQ", ambient: "", desired: "80", watts: "5,0", nema: "X" },
      { error: "not above 0", error_at: "height", total_area: null },
      { width: "Redo from start", depth: "Overflow", covered: "not a face code", watts: "Redo from start",
        nema: "not Y or N" }],
  ];
  for (const [fields, row, refused] of cases) {
    const r = value(sizing.sizeCase(fields));
    for (const [k, v] of Object.entries(row)) assert.equal(r.row[k], v, `${JSON.stringify(fields)}: ${k}`);
    assert.deepEqual(r.refused, refused);
    assert.equal(r.chart === null, r.row.error !== null, `${JSON.stringify(fields)}: a chart when sized`);
  }
});

// One set of words: the page's decision, status, equipment and temperature
// are the report's for the same row (whose words stay in the screens' units,
// SI beside its figures).
test("sizeCase's words are the report's", { skip }, () => {
  const csv = `${panels}OUT-7,36,24,12,,95,60,,500,N,\nHOT-8,36,24,12,,130,80,,500,N,\n`;
  const [names, ...rows] = csv.trim().split("\n").map((l) => l.split(/,(?![^"]*"(?:[^"]*"[^"]*")*[^"]*$)/));
  const unescape = (t) => t.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'").replace(/&amp;/g, "&");
  const kinds = new Set();
  for (const units of ["screens"]) {
    const report = unescape(value(sizing.sizeCsv(csv, { report: true, units })).report);
    for (const fields of rows) {
      const given = Object.fromEntries(names.map((n, i) => [n, fields[i].replace(/^"(.*)"$/, "$1")]));
      const r = value(sizing.sizeCase(given, { units }));
      kinds.add(r.status.kind);
      assert.equal(r.status.words, sizing.statusWords[r.status.kind]);
      const how = `${given.name}, ${units}`;
      assert.ok(report.includes(r.decision.join(" ")), `${how}: ${r.decision.join(" ")}`);
      if (r.status.kind !== "not_sized") {
        assert.ok(report.includes(`<td>${r.reached}</td><td>${r.chosen}</td><td>${r.status.words}</td>`),
          `${how}: the summary's row`);
      }
    }
  }
  assert.deepEqual([...kinds].sort(), ["beyond_equipment", "not_sized", "sized"]);
  // The form's labels are the report's for its inputs.
  const withMinimum = `${header},min_ambient\nA,36,24,12,,95,80,,500,N,U,20\n`;
  const inputs = value(sizing.report(withMinimum, { date: "2026-01-02" })).html;
  for (const c of sizing.columns.filter((c) => c.name !== "name")) {
    assert.ok(c.label && inputs.includes(`<th>${c.label}</th>`), `${c.name}: ${c.label}`);
  }
  assert.deepEqual(sizing.statusWords,
    { sized: "sized", beyond_equipment: "no equipment can hold it", not_sized: "not sized" });
});

// The catalogue the page names its products from is the rows' own: each
// model's columns are in the output, each model in its words.
test("the catalogue is the core's", { skip }, () => {
  const columns = sizing.outputColumns("screens").map((c) => c.name);
  for (const m of sizing.catalogue.heatExchangers) {
    assert.ok(columns.includes(`${m.column}_units`) && columns.includes(`${m.column}_temp`), m.model);
  }
  for (const f of sizing.catalogue.fanPackages) assert.ok(columns.includes(`${f.column}_temp`), f.model);
  const rows = value(sizing.sizeCsv(panels, { json: true })).output.trim().split("\n").map((l) => JSON.parse(l));
  assert.ok(sizing.catalogue.airConditioners.some((a) => a.designation === rows[0].ac_model));
  assert.deepEqual(sizing.catalogue.acLowestDesired, { screens: "65", si: "18.3" });
  assert.deepEqual(sizing.catalogue.acHighestAmbient, { screens: "125", si: "51.7" });
});

// The page's choices send the letters the module lists: each, in either
// case, sizes with the equipment or heater it stands for, and the face
// codes together cover every face.
test("the answer letters are the ones the core reads", { skip }, () => {
  const a = sizing.answers;
  const rows = (nema, heater, covered = "") => [nema, nema.toLowerCase()].map((l) => JSON.parse(value(sizing.sizeCsv(
    `height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n36,24,12,${covered},70,100,,200,${l},${heater}\n`,
    { json: true })).output));
  const letter = (list, meaning) => list.find((x) => x.meaning === meaning).letter;
  const insulated = rows(letter(a.nema, "heat_exchangers"), letter(a.heater, "insulated"));
  for (const r of insulated)
    assert.ok(r.wv6100_units > 0 && r.fp700_temp === null && r.heater_watts > 0, JSON.stringify(r));
  // The heater of the same enclosure uninsulated is the larger.
  for (const r of rows(letter(a.nema, "fan_packages"), letter(a.heater, "uninsulated"), a.faces.join("")))
    assert.ok(r.wv6100_units === null && r.fp700_temp > 0 && r.heater_watts > insulated[0].heater_watts &&
      r.open_area === 0, JSON.stringify(r));
  assert.deepEqual(a.surfaces.map((x) => x.meaning), ["all_free", "some_covered"]);
});

// The page's policy forbids style attributes: sizeCase's chart gives the
// chosen curve's width by the class "chosen" and chartStyle, where the
// report writes it in a style attribute; otherwise the two are the same.
test("sizeCase's chart is the report's, its chosen width in chartStyle", { skip }, () => {
  const cases = [
    ["MCC-1", "36", "24", "12", "", "95", "80", "", "500", "N", "U"], // an air conditioner: nothing chosen
    ["PLC-2", "36", "24", "12", "", "80", "95", "", "500", "N", ""], // a fan package
    ["DRV-3", "48", "36", "16", "TR", "90", "100", "", "300", "Y", ""], // a heat exchanger
    ["Pump <east> & \"co\"", "36", "24", "12", "", "95", "100", "110", "", "Y", "I"], // measured
    ["OUT-5", "72", "36", "24", "B", "0", "70", "", "0", "N", "I"], // the enclosure alone is enough
  ];
  const csvField = (t) => (/[",]/.test(t) ? `"${t.replace(/"/g, '""')}"` : t);
  const csv = [header, ...cases.map((c) => c.map(csvField).join(","))].join("\n") + "\n";
  // The report's first chart of each case, temperature against heat (a heater case has a second).
  const reportCharts = value(sizing.sizeCsv(csv, { report: true })).report
    .match(/<svg class="chart"[^>]*data-kind="cooling".*?<\/svg>/gs);
  assert.equal(reportCharts.length, cases.length);
  const chosenWidth = Object.fromEntries(
    [...sizing.chartStyle.matchAll(/svg\.chart \.(w\d)\.chosen\{stroke-width:([\d.]+)\}/g)].map((m) => [m[1], m[2]]));
  let chosenSeen = 0;
  cases.forEach((values, i) => {
    const fields = Object.fromEntries(values.map((v, k) => [inputColumns[k], v]));
    const full = value(sizing.sizeCase(fields));
    const chart = full.chart;
    // Left out when asked, and nothing else with it.
    assert.deepEqual(value(sizing.sizeCase(fields, { chart: false })), { ...full, chart: null }, values[0]);
    const inline = [...reportCharts[i].matchAll(/ (w\d)" (?:data-curve="[^"]*" )?style="stroke-width:([\d.]+)"/g)]
      .map((m) => [m[1], m[2]]);
    const byClass = [...chart.matchAll(/ (w\d) chosen"/g)].map((m) => [m[1], chosenWidth[m[1]]]);
    assert.deepEqual(byClass, inline, `${values[0]}: the chosen widths`);
    chosenSeen += byClass.length;
    assert.equal(chart.replace(/ chosen"/g, '"'), reportCharts[i].replace(/ style="stroke-width:[\d.]+"/g, ""),
      values[0]);
  });
  assert.ok(chosenSeen >= 6, "the chosen curve and its legend in three cases");
  assert.equal(sizing.sizeCase({}, { chart: "no" }).problem.message, "chart takes true or false");
  assert.ok(sizing.chartStyle.startsWith("svg.chart{"));
});

// The CSV's fields by its header; no quoted field but the name here.
function csvRow(output) {
  const [head, line] = output.split("\n");
  const fields = line.replace(/"((?:[^"]|"")*)"/, (_, t) => t.replace(/""/g, "\u0001")).split(",")
    .map((f) => f.replace(/\u0001/g, '"'));
  return Object.fromEntries(head.split(",").map((name, i) => [name, fields[i]]));
}

test("sizeCase gives the texts and keys of sizeCsv's row for the same fields", { skip }, () => {
  const fields = { name: 'a "quoted" name', height: "36", width: "24", depth: "12", covered: "t r",
    ambient: "95", desired: "100", measured: "110", nema: "Y", heater: "I" };
  const record = '"a ""quoted"" name",36,24,12,t r,95,100,110,,Y,I';
  for (const units of ["screens", "si"]) {
    const row = value(sizing.sizeCase(fields, { units })).row;
    const csv = csvRow(value(sizing.sizeCsv(`${header}\n${record}\n`, { units })).output);
    const json = JSON.parse(value(sizing.sizeCsv(`${header}\n${record}\n`, { json: true, units })).output);
    assert.deepEqual(Object.keys(row), Object.keys(json), units);
    for (const [k, v] of Object.entries(row)) assert.equal(k === "line" ? String(v) : v ?? "", csv[k], `${units}: ${k}`);
  }
});

// The README's enclosure given in SI (desired 25 C, 77 F): the batch's
// figures in SI, the words in them, the same result screen as the case
// typed in inches and F.
test("sizeCase and resultScreen in SI", { skip }, () => {
  const si = { height_mm: "914.4", width_mm: "609.6", depth_mm: "304.8", ambient_c: "35", desired_c: "25",
    watts: "500", nema: "N" };
  const r = value(sizing.sizeCase(si, { units: "si" }));
  assert.deepEqual([r.row.height_mm, r.row.total_area_m2, r.row.desired_c, r.row.enclosure_temp_c],
    ["914.4", "2.044", "25.0", "85.6"]);
  assert.deepEqual([r.row.ac_btuh, r.row.ac_watts, r.row.ac_model], ["2313", "678", "QX-5303-LC"]);
  assert.equal(r.row.enclosure_temp, undefined);
  assert.match(r.decision.join(" "), /37\.2 °C.*25\.0 °C.*678 W, QX-5303-LC/);
  assert.match(r.chart, /^<svg class="chart"/);
  const refused = value(sizing.sizeCase({ ...si, desired_c: "25x" }, { units: "si" }));
  assert.deepEqual(refused.refused, { desired_c: "Redo from start" });
  assert.deepEqual([refused.row.error, refused.row.error_at], ["Redo from start", "desired_c"]);
  assert.equal(refused.decision.join(" "), "The desired temperature could not be read as a number.");
  // The input's units are its columns': in the screens' units out, the screens' figures.
  assert.equal(value(sizing.sizeCase(si)).row.enclosure_temp, "186");
  // Every column with an SI form converts, each way, as the batch reads it.
  const both = { height: "36", ambient: "95", min_ambient: "20", heater: "I", measured: "x" };
  const inSi = value(sizing.fieldsInUnits(both, "si"));
  assert.deepEqual([inSi.height_mm, inSi.ambient_c, inSi.min_ambient_c, inSi.measured_c, inSi.heater],
    ["914.4", "35.0", "-6.7", "x", "I"]);
  assert.deepEqual(Object.keys(inSi).filter((k) => k in both), ["heater"]);
  assert.equal(value(sizing.fieldsInUnits(inSi, "screens")).height, "36");
  const screens = { height: "36", width: "24", depth: "12", ambient: "95", desired: "77", watts: "500", nema: "N" };
  assert.deepEqual(value(sizing.resultScreen(si)), value(sizing.resultScreen(screens)));
  assert.equal(value(sizing.resultScreen(screens)).text[11].trim(), "2313 BTU/HR OF AIR CONDITIONING IS REQUIRED");
});

test("describe and version are corv00-size's", { skip: needCommand }, () => {
  assert.equal(sizing.describe(), spawnSync(sizeCommand, ["--describe"]).stdout.toString());
  assert.deepEqual(sizing.describe({ json: true }),
    JSON.parse(spawnSync(sizeCommand, ["--describe", "--json"]).stdout.toString()));
  // The output columns are the rows' own, in either units.
  for (const units of ["screens", "si"]) {
    assert.deepEqual(sizing.outputColumns(units).map((c) => c.name),
      Object.keys(JSON.parse(value(sizing.sizeCsv(panels, { json: true, units })).output.split("\n")[0])), units);
  }
  assert.equal(`corv00-size ${sizing.version}\n`, spawnSync(sizeCommand, ["--version"]).stdout.toString());
});

test("resultScreen is the README's capture of the program", { skip }, () => {
  const readme = readFileSync(new URL("../../README.md", import.meta.url), "utf8");
  const capture = readme.split("```text\n")[1].split("```")[0].split("\n").slice(0, 25);
  const screen = value(sizing.resultScreen({ height: "36", width: "24", depth: "12", ambient: "95", desired: "80",
    watts: "500", nema: "N" }));
  assert.deepEqual(screen.text.slice(0, 23).map((r) => r.trimEnd()), capture.slice(0, 23));
  // The heading light red and light blue, the results yellow, the rest white on black.
  assert.equal(screen.attr[1].slice(18, 20), "0c");
  assert.equal(screen.attr[1].slice(70, 72), "09");
  assert.equal(screen.attr[11].slice(40, 42), "0e");
  assert.equal(screen.attr[19].slice(0, 2), "0f");
  // None where the screens would ask again.
  assert.equal(value(sizing.resultScreen({ height: "36x" })), null);
});

// The keys typed into the dialogue follow the core's case machine: every
// way through it ends on the screen with the row's own figures.
test("resultScreen reaches the row's figures on every way through a case", { skip }, () => {
  const base = { height: "36", width: "24", depth: "12", ambient: "95", desired: "80", watts: "500" };
  const cases = [
    [{ ...base, nema: "n" }, ["enclosure_temp", "ac_btuh", "ac_model"]],
    [{ ...base, covered: "T S R F B O", desired: "100", watts: "300", nema: "Y" }, ["open_area", "ac_btuh"]],
    [{ ...base, covered: "tr", ambient: "90", desired: "100", watts: "300", nema: "Y" }, ["ac_btuh", "ac_model"]],
    [{ ...base, ambient: "80", desired: "95", nema: "N" }, ["air_flow", "fp710_temp"]],
    [{ ...base, desired: "100", measured: "110", nema: "Y", heater: "I" }, ["heat_watts", "heater_watts"]],
    [{ ...base, ambient: "0", desired: "70", watts: "0", heater: "u" }, ["enclosure_temp", "heater_watts"]],
  ];
  for (const [fields, columns] of cases) {
    const row = value(sizing.sizeCase(fields)).row;
    const screen = value(sizing.resultScreen(fields)).text.join("\n");
    for (const c of columns) {
      assert.ok(row[c], `${JSON.stringify(fields)}: ${c} in the row`);
      assert.match(screen, new RegExp(`(^|[^0-9.])${row[c].replace(/[.]/g, "\\.")}([^0-9.]|$)`, "m"),
        `${JSON.stringify(fields)}: ${c} ${row[c]} on the screen`);
    }
    assert.match(screen, /CHOOSE ONE/, `${JSON.stringify(fields)}: at the menu`);
  }
});

// The chart data the page draws from: the report's charts, in the page's units.
test("sizeCase's charts are the chart data in the units asked for", { skip }, () => {
  const fields = { height: "36", width: "24", depth: "12", ambient: "95", desired: "80", watts: "500", nema: "N",
    heater: "I" };
  const screens = value(sizing.sizeCase(fields));
  const si = value(sizing.sizeCase(fields, { units: "si" }));
  assert.deepEqual(screens.charts.map((c) => c.kind), ["cooling", "heater"]);
  assert.deepEqual(si.charts.map((c) => c.curves.map((k) => k.id)), screens.charts.map((c) => c.curves.map((k) => k.id)));
  assert.equal(screens.charts[0].y.unit, "°F");
  assert.equal(si.charts[0].y.unit, "°C");
  assert.equal(screens.charts[0].mark.figure, screens.row.enclosure_temp);
  assert.match(screens.charts[0].mark.label, new RegExp(screens.row.ac_model));
  assert.deepEqual(value(sizing.sizeCase({ ...fields, height: "0" })).charts, []);
});

// The C interface under any request text: an answer of the one shape, never a crash.
test("the core answers any request text with a problem or a value", { skip }, async () => {
  const { default: createCore } = await import(path.join(packageDir, "corv00_core.mjs"));
  const core = await createCore({ wasmBinary: readFileSync(path.join(packageDir, "corv00_core.wasm")) });
  const ask = (text) => {
    const bytes = new TextEncoder().encode(text);
    const p = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, p);
    core._corv00_size_case(p, bytes.length);
    core._free(p);
    const at = core._corv00_result_data();
    return JSON.parse(new TextDecoder().decode(core.HEAPU8.slice(at, at + core._corv00_result_size())));
  };
  for (const [request, where] of [
    ["", "options"], ["{", "options"], ['{"fields": {"height": "36"}} x', "options"], ["nul", "options"],
    ["[".repeat(100) + "]".repeat(100), "options"], ['{"args": [1]}', "options"], ['{"args": "--json"}', "options"],
    ['{"fields": []}', "fields"], ['{"fields": {"height": 36}}', "fields"], ['{"fields": {"": "1"}}', "fields"],
    ['{"fields": {"height": "\\u00"}}', "options"], ['{"args": ["--help"]}', "options"], ['{"args": ["cases.csv"]}', "options"],
  ]) {
    const r = ask(request);
    assert.deepEqual([r.ok, r.problem?.where], [false, where], request.slice(0, 40));
    assert.ok(r.problem.stderr.startsWith("corv00-size: "), request.slice(0, 40));
  }
  // A lone surrogate is U+FFFD, as a browser's encoder makes it; escapes are read.
  const r = ask('{"fields": {"name": "\\ud800\\u00e9\\"", "height": "36", "width": "24", "depth": "12", ' +
    '"ambient": "95", "desired": "80", "watts": "500", "nema": "N"}}');
  assert.equal(r.value.row.name, "\ufffdé\"");
  assert.equal(r.value.row.ac_btuh, "2037");
});

// Random bytes in CSV's shapes, read with and without a named encoding: the
// module's decoding in JavaScript must stop, or go on, where the command's
// stops or goes on (the header first, the rows before a fault, its line).
test("random inputs decode and size as corv00-size's do", { skip: needCommand }, () => {
  let seed = 6406;
  const rnd = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  const pieces = [",", ";", "\t", '"', "\r", "\n", "36", " ", "M", [0xc3, 0xbc], [0xe9], [0x80], [0xff], [0xc3]];
  const units = [0x41, 0x2c, 0x33, 0x0a, 0x0d, 0xe9, 0x20ac, 0xd83d, 0xde00, 0xdc00];
  const names = [undefined, undefined, "UTF-16LE", "UTF-16BE", "UTF-16", "UTF-8", "CP1252", "ISO-8859-1", "ASCII"];
  for (let i = 0; i < 300; ++i) {
    const encoding = names[rnd(names.length)];
    let input;
    if (encoding?.startsWith("UTF-16") || rnd(4) === 0) {
      const be = encoding === "UTF-16BE" || (encoding === "UTF-16" && rnd(2) === 0);
      const text = [...(rnd(2) ? [0xfeff] : []), ...[...`${header}\n`].map((c) => c.charCodeAt(0)),
        ...Array.from({ length: 3 + rnd(30) }, () => units[rnd(units.length)])];
      input = new Uint8Array(text.flatMap((u) => (be ? [u >> 8, u & 255] : [u & 255, u >> 8])));
      if (rnd(4) === 0) input = input.subarray(0, input.length - 1);
    } else {
      input = bytes(rnd(3) ? header : header.replace(/,/g, ";"), rnd(2) ? "\r\n" : "\n",
        ...Array.from({ length: 5 + rnd(50) }, () => pieces[rnd(pieces.length)]));
    }
    const args = encoding ? [`--encoding=${encoding}`] : [];
    assert.deepEqual(asCommand(sizing.sizeCsv(input, { encoding })), native(input, args),
      `${args} ${Buffer.from(input).toString("hex")}`);
  }
});
