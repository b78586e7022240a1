// Copies the package's own files into the site as few and as lean as a
// first load wants them: each request through the service worker costs a
// start a few milliseconds. The package keeps them apart, with their
// comments, for its readers.
//
// - An ES module given is written to SITE_DIR/module without its comment
//   lines; one that another given module imports is written into that one
//   in place of its import (the Emscripten loader and the module's data
//   into sizing.mjs), and not on its own.
// - A stylesheet given is added to the end of the page's SITE_DIR/style.css,
//   where a link after it would have put it.
//
//   node site_module.mjs SITE_DIR FILE...
import { appendFileSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [site, ...files] = process.argv.slice(2);
const fail = (message) => {
  console.error(`site_module: ${message}`);
  process.exit(1);
};

// Only whole lines that are comments: no code shares a line with one, and
// none of these files holds a text whose line starts with //.
const lean = (text) => text.split("\n").filter((line) => !/^\s*\/\//.test(line)).join("\n");

const modules = new Map(files.filter((f) => f.endsWith(".mjs")).map((f) => [path.basename(f), lean(readFileSync(f, "utf8"))]));
const IMPORT = /^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+"\.\/([^"]+)";[ \t]*\n/gm;
const inlined = new Set();
// The imported module's text as declarations of the importer: its exports
// of declarations kept as the declarations, its default export as the name
// the importer gave it (which must be the name it declares).
function asDeclarations(name, defaultAs) {
  if (inlined.has(name)) fail(`${name}: imported by two of the modules`);
  let text = modules.get(name).replace(/^export\s+(?=(?:async\s+)?(?:function|const|let|var|class)\b)/gm, "");
  text = text.replace(/^export\s+default\s+(\w+);[ \t]*\n?/m, (_, declared) => {
    if (declared !== defaultAs) fail(`${name}: its default export is ${declared}, imported as ${defaultAs}`);
    return "";
  });
  if (/^\s*(?:import|export)\b/m.test(text)) fail(`${name}: an import or export that cannot be written into its importer`);
  inlined.add(name);
  return text.endsWith("\n") ? text : text + "\n";
}
for (const [name, text] of modules) {
  modules.set(name, text.replace(IMPORT, (line, defaultAs, names, source) =>
    (modules.has(source) && source !== name ? asDeclarations(source, defaultAs) : line)));
}
for (const [name, text] of modules) if (!inlined.has(name)) writeFileSync(path.join(site, "module", name), text);
for (const f of files.filter((f) => f.endsWith(".css"))) appendFileSync(path.join(site, "style.css"), readFileSync(f, "utf8"));
