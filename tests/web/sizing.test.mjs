// The module under Node: corv00-size's bytes, status and message for the same
// input and options, one case's row and words, and the options it refuses.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { haveModule, loadSizing, packageDir, sizeCommand } from "./module_paths.mjs";

const { inputColumns } = haveModule ? await import(path.join(packageDir, "sizing.mjs")) : {};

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

test("sizeCsv gives corv00-size's bytes, status and message", { skip: skip || (!sizeCommand && "CORV00_SIZE not set") },
  () => {
    for (const [what, input] of inputs) {
      for (const [json, units] of [[false, "screens"], [true, "screens"], [false, "si"], [true, "si"]]) {
        const got = sizing.sizeCsv(input, { json, units });
        const want = native(input, [...(json ? ["--json"] : []), "--units", units]);
        const how = `${what}, json ${json}, units ${units}`;
        assert.deepEqual(got.bytes, want.bytes, `${how}: output`);
        assert.equal(got.status, want.status, `${how}: status`);
        assert.equal(got.message, want.message, `${how}: message`);
      }
    }
  });

test("sizeCsv's report is the file corv00-size --report writes", { skip: skip || (!sizeCommand && "CORV00_SIZE not set") },
  () => {
    const scratch = mkdtempSync(path.join(tmpdir(), "corv00-report-"));
    try {
      for (const [what, input, units] of inputs.flatMap(([w, i]) => [[w, i, "screens"], [w, i, "si"]])) {
        const file = path.join(scratch, "report.html");
        rmSync(file, { force: true });
        const want = native(input, ["--units", units, "--report", file]);
        const got = sizing.sizeCsv(input, { units, report: true });
        assert.deepEqual([got.bytes, got.status, got.message], [want.bytes, want.status, want.message], what);
        if (!existsSync(file)) {
          assert.equal(got.reportBytes, null, `${what}: no report`);
          continue;
        }
        assert.deepEqual(got.reportBytes, new Uint8Array(readFileSync(file)), `${what}: report`);
        assert.equal(got.report, new TextDecoder().decode(got.reportBytes));
      }
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    assert.equal(sizing.sizeCsv(panels).reportBytes, null);
  });

test("sizeCsv on the README's panels", { skip }, () => {
  const r = sizing.sizeCsv(panels);
  const rows = r.output.split("\n");
  assert.equal(rows[1], "2,MCC-1,36,24,12,22,22,95,80,,500,186,Y,,,,,,,,,,,,,2037,QX-5303-LC,,,HEATER IS NOT REQUIRED,,");
  assert.equal(rows[6], "7,BAD-6,,,,,,,,,,,,,,,,,,,,,,,,,,,,,Redo from start,desired");
  assert.equal(r.status, 1);
  assert.equal(r.message, "corv00-size: 1 of 6 cases could not be sized\n");
  const lines = sizing.sizeCsv(panels, { json: true }).output.trim().split("\n").map((l) => JSON.parse(l));
  assert.equal(lines[3].name, "Pump, east");
  assert.equal(lines[3].heater_watts, 8);
});

test("options the batch does not have are refused as corv00-size refuses a usage", { skip }, () => {
  for (const [options, message] of [
    [{ colour: "red" }, "corv00-size: unknown option 'colour'\n"],
    [{ units: "metric" }, "corv00-size: option 'units' cannot be 'metric' in this build\n"],
    [{ report: "yes" }, "corv00-size: option 'report' cannot be 'yes' in this build\n"],
  ]) {
    const r = sizing.sizeCsv(panels, options);
    assert.deepEqual([r.status, r.message, r.output], [2, message, ""], JSON.stringify(options));
  }
  assert.throws(() => sizing.sizeCase({ height: "1" }, { units: "metric" }), /option 'units' cannot be 'metric'/);
  assert.throws(() => sizing.sizeCase({ height: "1", height_mm: "25.4" }), /height and height_mm both given/);
  assert.deepEqual(sizing.features, { json: ["0", "1"], units: ["screens", "si", "imperial"], report: ["0", "1"] });
  assert.equal(sizing.sizeCsv(panels, { units: "screens", report: false }).status, 1);
});

test("sizeCase: the row, the refused fields and the decision", { skip }, () => {
  const cases = [
    [{ height: "36", width: "24", depth: "12", ambient: "95", desired: "80", watts: "500", nema: "N" },
      { enclosure_temp: "186", ac_btuh: "2037", ac_model: "QX-5303-LC" }, {},
      ["Cooling is required: the enclosure reaches 186 F, 80 F is wanted.",
        "Air conditioner: 2037 BTU/hr, catalog number QX-5303-LC."]],
    [{ height: "48", width: "36", depth: "16", covered: "TR", ambient: "90", desired: "100", watts: "300", nema: "y" },
      { wv6300_units: "1", wv6300_temp: "100", wv6400_temp: "98", ac_btuh: "1024" }, {},
      ["Cooling is required: the enclosure reaches 135 F, 100 F is wanted.",
        "Heat exchanger, NEMA 12 kept: 1 WV-6300-P (100 F) or 1 WV-6400-P (98 F) holds 100 F.",
        "An air conditioner, if wanted instead: 1024 BTU/hr, catalog number QX-5301-LC."]],
    [{ height: "36", width: "24", depth: "12", ambient: "80", desired: "95", watts: "500", nema: "N" },
      { air_flow: "133", fp710_temp: "88" }, {},
      ["Cooling is required: the enclosure reaches 171 F, 95 F is wanted.",
        "Fan package: FP-710-RS (88 F) or FP-7200-RS (84 F) holds 95 F, with 133 CFM of air flow."]],
    [{ height: "72", width: "36", depth: "24", covered: "B", ambient: "0", desired: "70", watts: "0", heater: "i" },
      { heater_watts: "370", cooling: "N" }, {},
      ["No cooling is required: the enclosure stays at or below 70 F.", "Heater: 370 W."]],
    [{ height: "0", width: "2x", depth: "1e99", covered: "TQ", ambient: "", desired: "80", watts: "5,0", nema: "X" },
      { error: "not above 0", error_at: "height", total_area: null },
      { width: "Redo from start", depth: "Overflow", covered: "not a face code", watts: "Redo from start",
        nema: "not Y or N" },
      ["Not sized: not above 0 at height."]],
  ];
  for (const [fields, row, refused, decision] of cases) {
    const r = sizing.sizeCase(fields);
    for (const [k, v] of Object.entries(row)) assert.equal(r.row[k], v, `${JSON.stringify(fields)}: ${k}`);
    assert.deepEqual(r.refused, refused);
    assert.deepEqual(r.decision, decision);
    assert.equal(r.chart === null, r.row.error !== null, `${JSON.stringify(fields)}: a chart when sized`);
  }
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
  const reportCharts = sizing.sizeCsv(csv, { report: true }).report
    .match(/<svg class="chart"[^>]*data-kind="cooling".*?<\/svg>/gs);
  assert.equal(reportCharts.length, cases.length);
  const chosenWidth = Object.fromEntries(
    [...sizing.chartStyle.matchAll(/svg\.chart \.(w\d)\.chosen\{stroke-width:([\d.]+)\}/g)].map((m) => [m[1], m[2]]));
  let chosenSeen = 0;
  cases.forEach((values, i) => {
    const chart = sizing.sizeCase(Object.fromEntries(values.map((v, k) => [inputColumns[k], v]))).chart;
    const inline = [...reportCharts[i].matchAll(/ (w\d)" (?:data-curve="[^"]*" )?style="stroke-width:([\d.]+)"/g)]
      .map((m) => [m[1], m[2]]);
    const byClass = [...chart.matchAll(/ (w\d) chosen"/g)].map((m) => [m[1], chosenWidth[m[1]]]);
    assert.deepEqual(byClass, inline, `${values[0]}: the chosen widths`);
    chosenSeen += byClass.length;
    assert.equal(chart.replace(/ chosen"/g, '"'), reportCharts[i].replace(/ style="stroke-width:[\d.]+"/g, ""),
      values[0]);
  });
  assert.ok(chosenSeen >= 6, "the chosen curve and its legend in three cases");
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
    const row = sizing.sizeCase(fields, { units }).row;
    const csv = csvRow(sizing.sizeCsv(`${header}\n${record}\n`, { units }).output);
    const json = JSON.parse(sizing.sizeCsv(`${header}\n${record}\n`, { json: true, units }).output);
    assert.deepEqual(Object.keys(row), Object.keys(json), units);
    for (const [k, v] of Object.entries(row)) assert.equal(k === "line" ? String(v) : v ?? "", csv[k], `${units}: ${k}`);
  }
});

// The README's enclosure given in SI (desired 25 C, 77 F): the batch's
// figures in SI, the words in them, the same result screen as the case
// typed in inches and F.
test("sizeCase and caseScreen in SI", { skip }, () => {
  const si = { height_mm: "914.4", width_mm: "609.6", depth_mm: "304.8", ambient_c: "35", desired_c: "25",
    watts: "500", nema: "N" };
  const r = sizing.sizeCase(si, { units: "si" });
  assert.deepEqual([r.row.height_mm, r.row.total_area_m2, r.row.desired_c, r.row.enclosure_temp_c],
    ["914.4", "2.044", "25.0", "85.6"]);
  assert.deepEqual([r.row.ac_btuh, r.row.ac_watts, r.row.ac_model], ["2313", "678", "QX-5303-LC"]);
  assert.equal(r.row.enclosure_temp, undefined);
  assert.deepEqual(r.decision, ["Cooling is required: the enclosure reaches 85.6 C, 25.0 C is wanted.",
    "Air conditioner: 678 W, catalog number QX-5303-LC."]);
  assert.match(r.chart, /^<svg class="chart"/);
  const refused = sizing.sizeCase({ ...si, desired_c: "25x" }, { units: "si" });
  assert.deepEqual(refused.refused, { desired_c: "Redo from start" });
  assert.deepEqual([refused.row.error, refused.row.error_at], ["Redo from start", "desired_c"]);
  assert.deepEqual(refused.decision, ["Not sized: Redo from start at desired_c."]);
  // The input's units are its columns': in the screens' units out, the screens' figures.
  assert.equal(sizing.sizeCase(si).row.enclosure_temp, "186");
  const screens = { height: "36", width: "24", depth: "12", ambient: "95", desired: "77", watts: "500", nema: "N" };
  assert.deepEqual(sizing.caseScreen(si), sizing.caseScreen(screens));
  assert.equal(sizing.caseScreen(screens).text[11].trim(), "2313 BTU/HR OF AIR CONDITIONING IS REQUIRED");
});

test("describe and version are corv00-size's", { skip: skip || (!sizeCommand && "CORV00_SIZE not set") }, () => {
  assert.equal(sizing.describe(), spawnSync(sizeCommand, ["--describe"]).stdout.toString());
  assert.equal(`corv00-size ${sizing.version}\n`, spawnSync(sizeCommand, ["--version"]).stdout.toString());
});

test("caseScreen is the README's capture of the program", { skip }, () => {
  const readme = readFileSync(new URL("../../README.md", import.meta.url), "utf8");
  const capture = readme.split("```text\n")[1].split("```")[0].split("\n").slice(0, 25);
  const screen = sizing.caseScreen({ height: "36", width: "24", depth: "12", ambient: "95", desired: "80",
    watts: "500", nema: "N" });
  assert.deepEqual(screen.text.slice(0, 23).map((r) => r.trimEnd()), capture.slice(0, 23));
  // The heading light red and light blue, the results yellow, the rest white on black.
  assert.equal(screen.attr[1].slice(18, 20), "0c");
  assert.equal(screen.attr[1].slice(70, 72), "09");
  assert.equal(screen.attr[11].slice(40, 42), "0e");
  assert.equal(screen.attr[19].slice(0, 2), "0f");
  // None where the screens would ask again.
  assert.equal(sizing.caseScreen({ height: "36x" }), null);
});
