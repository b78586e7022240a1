// Copies the package's own ES modules into the site without their comment
// lines, which a browser need not download: the site's weight is counted to
// the byte (the package keeps them, for its readers).
//
//   node site_module.mjs TO_DIR FILE...
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [to, ...files] = process.argv.slice(2);
for (const file of files) {
  // Only whole lines that are comments: no code shares a line with one, and
  // none of these files holds a text whose line starts with //.
  const code = readFileSync(file, "utf8").split("\n").filter((line) => !/^\s*\/\//.test(line)).join("\n");
  writeFileSync(path.join(to, path.basename(file)), code);
}
