// Writes the charts' stylesheet, the one the report carries inline, to
// chart.css beside the module: a page whose policy forbids inline styles
// links it instead.
//
//   node chart_css.mjs PACKAGE_DIR
import { writeFileSync } from "node:fs";
import path from "node:path";

const dir = path.resolve(process.argv[2]);
const { loadSizing } = await import(path.join(dir, "sizing.mjs"));
const sizing = await loadSizing();
writeFileSync(path.join(dir, "chart.css"), sizing.chartStyle);
