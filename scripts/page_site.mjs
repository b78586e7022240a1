// Writes the page's files (web/) into the site as a server sends them: its
// ES modules joined into app.js, in the order they import each other, and
// every file lean (no comments, and no blanks that are not needed). The module's own
// files (module/...) stay apart, imported once at the top; the script is
// written token by token, without comments or needless blanks. The service
// worker's list and the HTML's preloads then name app.js alone.
//
// The joining is sure only for the page's own plain form, which it checks
// and refuses otherwise: imports of named bindings, exports of
// declarations, every top-level name declared at the start of a line and
// declared once across the files, and no text spanning lines.
//
//   node scripts/page_site.mjs WEB_DIR SITE_DIR
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import path from "node:path";

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error("page_site: WEB_DIR SITE_DIR");
  process.exit(2);
}
const fail = (message) => {
  console.error(`page_site: ${message}`);
  process.exit(1);
};

const ENTRY = "app.js";
const WORKER = "sw.js";
const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*"([^"]+)";[ \t]*\n/gm;
const DECLARED = /^(?:export\s+)?(?:async\s+)?(?:function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)/gm;

function readModule(name) {
  const text = readFileSync(path.join(from, name), "utf8");
  const own = [];
  const shared = [];
  const body = text.replace(IMPORT, (_, names, source) => {
    const list = names.split(",").map((n) => n.trim()).filter(Boolean);
    if (list.some((n) => !/^[A-Za-z_$][\w$]*$/.test(n))) fail(`${name}: an import renamed or not by name`);
    if (source.startsWith("./module/")) shared.push({ source, list });
    else own.push(source.replace(/^\.\//, ""));
    return "";
  }).replace(/^export\s*\{[^}]*\};[ \t]*\n/gm, "").replace(/^export\s+(?=(?:async\s+)?(?:function|const|let|class)\b)/gm, "");
  if (/^\s*(?:import|export)\b/m.test(body)) fail(`${name}: an import or export the join does not know`);
  return { name, own, shared, body, declared: [...text.matchAll(DECLARED)].map((m) => m[1]) };
}

function joined() {
  const modules = new Map();
  const order = [];
  const visit = (name, path_) => {
    if (path_.includes(name)) fail(`${[...path_, name].join(" -> ")}: modules that import each other`);
    if (modules.has(name)) return;
    const m = readModule(name);
    modules.set(name, m);
    for (const dep of m.own) visit(dep, [...path_, name]);
    order.push(m);
  };
  visit(ENTRY, []);
  const seen = new Map();
  for (const m of order) {
    for (const n of m.declared) {
      if (seen.has(n)) fail(`${n} is declared in both ${seen.get(n)} and ${m.name}`);
      seen.set(n, m.name);
    }
  }
  const shared = new Map();
  for (const m of order) for (const { source, list } of m.shared) shared.set(source, new Set([...(shared.get(source) ?? []), ...list]));
  const head = [...shared].map(([source, names]) => `import { ${[...names].join(", ")} } from "${source}";\n`).join("");
  return { text: head + order.map((m) => m.body).join("\n"), names: order.map((m) => m.name) };
}

// The script token by token (through acorn, which Debian's emscripten
// brings), each line kept as a line so that no statement ends elsewhere,
// with no comment and no blank between tokens that do not need one. Where
// acorn is not found, the whole-line comments and indentation only.
function tokenizer() {
  for (const where of ["acorn", "/usr/share/nodejs/acorn"]) {
    try {
      return createRequire(import.meta.url)(where).tokenizer;
    } catch {
      // the next place
    }
  }
  return null;
}
const tokens = tokenizer();
const word = (c) => /[\w$]/.test(c);
function compact(src) {
  let out = "";
  let last = null;
  for (const t of tokens(src, { ecmaVersion: "latest", sourceType: "module" })) {
    const text = src.slice(t.start, t.end);
    if (last !== null) {
      const gap = src.slice(last, t.start);
      if (gap.includes("\n")) out += "\n";
      else if (gap && ((word(out.at(-1)) && word(text[0])) || (/[+-]$/.test(out) && /^[+-]/.test(text)))) out += " ";
    }
    out += text;
    last = t.end;
  }
  return out + "\n";
}

const leading = /^[ \t]+/gm;
const LEAN = {
  ".js": (t) => (tokens ? compact(t) : t.replace(/^[ \t]*\/\/.*\n/gm, "").replace(leading, "")),
  // No blank beside a brace, a semicolon or a comma, nor after a colon
  // and its blank (no selector here has one).
  ".css": (t) => t.replace(/\/\*[\s\S]*?\*\/\n?/g, "").replace(/\s*([{};,])\s*/g, "$1").replace(/: /g, ":"),
  ".html": (t) => t.replace(/<!--[\s\S]*?-->\n?/g, "").replace(leading, ""),
};
const lean = (name, text) => (LEAN[path.extname(name)] ?? ((t) => t))(text);

// The page's inline scripts allowed by their hashes in its security policy
// (its meta tag, which serve_static.py sends as the header too), so that no
// other inline script runs.
function withScriptHashes(name, html) {
  const hashes = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)]
    .map((m) => `'sha256-${createHash("sha256").update(m[1]).digest("base64")}'`);
  if (!hashes.length) return html;
  const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src [^;"]*)/;
  if (!policy.test(html)) fail(`${name}: an inline script but no script-src in the page's policy`);
  return html.replace(policy, `$1 ${hashes.join(" ")}`);
}

const bundle = joined();
const inBundle = new Set(bundle.names.filter((n) => n !== ENTRY));
const quoted = (n) => n.replace(/[.]/g, "\\.");
mkdirSync(to, { recursive: true });
for (const name of readdirSync(from)) {
  if (inBundle.has(name)) continue;
  const source = path.join(from, name);
  const target = path.join(to, name);
  if (name === ENTRY) writeFileSync(target, lean(name, bundle.text));
  else if (name === WORKER || name.endsWith(".html")) {
    let text = readFileSync(source, "utf8");
    for (const n of inBundle) {
      text = text.replace(new RegExp(`"${quoted(n)}",\\s*`, "g"), "")
        .replace(new RegExp(`<link rel="modulepreload" href="${quoted(n)}">\\n`, "g"), "");
    }
    text = lean(name, text);
    writeFileSync(target, name.endsWith(".html") ? withScriptHashes(name, text) : text);
  } else if (LEAN[path.extname(name)]) writeFileSync(target, lean(name, readFileSync(source, "utf8")));
  else copyFileSync(source, target);
}
