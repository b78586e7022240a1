// Writes the package's files that come from the module itself: chart.css
// (the stylesheet the report carries inline, for a page whose policy
// forbids inline styles) and input_columns.mjs (the batch's input columns,
// which sizing.mjs exports before any module is loaded).
//
//   node package_files.mjs PACKAGE_DIR
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const dir = path.resolve(process.argv[2]);
const { default: createCore } = await import(path.join(dir, "corv00_core.mjs"));
const core = await createCore({ wasmBinary: readFileSync(path.join(dir, "corv00_core.wasm")) });
const result = (f) => {
  f();
  const p = core._corv00_result_data();
  return new TextDecoder().decode(core.HEAPU8.slice(p, p + core._corv00_result_size()));
};

writeFileSync(path.join(dir, "chart.css"), result(() => core._corv00_chart_style()));

const columns = JSON.parse(result(() => core._corv00_input_columns()));
writeFileSync(path.join(dir, "input_columns.mjs"), `// Written by package_files.mjs from the batch's input columns.

// Each input column of corv00-size: its name, its SI name (or null), its
// units, whether it is required, whether it is read as a number, its meaning,
// the report's label for it.
export const columns = Object.freeze(${JSON.stringify(columns, null, 1)}.map(Object.freeze));

// The input columns' names, in the order of corv00-size's header.
export const inputColumns = Object.freeze(columns.map((c) => c.name));

// The columns that corv00-size also reads in SI, under these names.
export const siInputColumns = Object.freeze(Object.fromEntries(columns.filter((c) => c.si).map((c) => [c.name, c.si])));
`);
