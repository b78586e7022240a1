// Copies the page's files (web/) into the site as a server sends them:
// whole-line comments and indentation left out of the scripts, comments out
// of the stylesheet and the HTML. Only what is sure in each form goes: a
// script's line that begins with // (the page has no text spanning lines),
// a stylesheet's /* */, the HTML's <!-- -->.
//
//   node scripts/page_site.mjs WEB_DIR SITE_DIR
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error("page_site: WEB_DIR SITE_DIR");
  process.exit(2);
}

const leading = /^[ \t]+/gm;
const LEAN = {
  ".js": (t) => t.replace(/^[ \t]*\/\/.*\n/gm, "").replace(leading, ""),
  ".css": (t) => t.replace(/\/\*[\s\S]*?\*\/\n?/g, "").replace(leading, ""),
  ".html": (t) => t.replace(/<!--[\s\S]*?-->\n?/g, "").replace(leading, ""),
};

mkdirSync(to, { recursive: true });
for (const name of readdirSync(from)) {
  const source = path.join(from, name);
  const lean = LEAN[path.extname(name)];
  if (lean) writeFileSync(path.join(to, name), lean(readFileSync(source, "utf8")));
  else copyFileSync(source, path.join(to, name));
}
