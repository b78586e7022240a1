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
];

test("sizeCsv gives corv00-size's bytes, status and message", { skip: skip || (!sizeCommand && "CORV00_SIZE not set") },
  () => {
    for (const [what, input] of inputs) {
      for (const json of [false, true]) {
        const got = sizing.sizeCsv(input, { json });
        const want = native(input, json ? ["--json"] : []);
        assert.deepEqual(got.bytes, want.bytes, `${what}, json ${json}: output`);
        assert.equal(got.status, want.status, `${what}: status`);
        assert.equal(got.message, want.message, `${what}: message`);
      }
    }
  });

test("sizeCsv's report is the file corv00-size --report writes", { skip: skip || (!sizeCommand && "CORV00_SIZE not set") },
  () => {
    const scratch = mkdtempSync(path.join(tmpdir(), "corv00-report-"));
    try {
      for (const [what, input] of inputs) {
        const file = path.join(scratch, "report.html");
        rmSync(file, { force: true });
        const want = native(input, ["--report", file]);
        const got = sizing.sizeCsv(input, { report: true });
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
  assert.equal(lines[3].heater_watts, "8");
});

test("options the batch does not have are refused as corv00-size refuses a usage", { skip }, () => {
  for (const [options, message] of [
    [{ colour: "red" }, "corv00-size: unknown option 'colour'\n"],
    [{ units: "si" }, "corv00-size: option 'units' cannot be 'si' in this build\n"],
    [{ report: "yes" }, "corv00-size: option 'report' cannot be 'yes' in this build\n"],
  ]) {
    const r = sizing.sizeCsv(panels, options);
    assert.deepEqual([r.status, r.message, r.output], [2, message, ""], JSON.stringify(options));
  }
  assert.throws(() => sizing.sizeCase({ height: "1" }, { units: "si" }), /option 'units' cannot be 'si'/);
  assert.deepEqual(sizing.features, { json: ["0", "1"], units: ["screens"], report: ["0", "1"] });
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
  const reportCharts = sizing.sizeCsv(csv, { report: true }).report.match(/<svg class="chart".*?<\/svg>/gs);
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

test("sizeCase gives the row sizeCsv gives for the same fields", { skip }, () => {
  const fields = { name: 'a "quoted", name', height: "36", width: "24", depth: "12", covered: "t r",
    ambient: "95", desired: "100", measured: "110", nema: "Y", heater: "I" };
  const csv = sizing.sizeCsv(`${header}\n"a ""quoted"", name",36,24,12,t r,95,100,110,,Y,I\n`, { json: true });
  assert.deepEqual(sizing.sizeCase(fields).row, JSON.parse(csv.output));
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
