// An input's bytes as corv00-size reads them, decoded by the browser's own
// TextDecoder: a UTF-8 byte-order mark dropped; UTF-16 by its mark; a named
// encoding refused where it cannot be decoded, naming the line and byte; no
// mark and no name, UTF-8, a field that is not UTF-8 read as Windows-1252.
// The text it gives is the text the module sizes, so a page that shows it
// and sizes it again gets the same rows.
//
//   decodeInput(bytes, { encoding, delimiter }) -> { ok, value: { text, mark } } | { ok: false, problem }
//   mark: the input began with a byte-order mark or was not UTF-8 (the
//   output's mark follows it, as corv00-size's --bom does by default)

const program = "corv00-size";

// Names compared as corv00-size compares them: ASCII letters in either case.
const upper = (s) => s.replace(/[a-z]/g, (c) => c.toUpperCase());
const namedAs = (names) => (e) => names.includes(upper(e));
const isUtf8Name = namedAs(["UTF-8", "UTF8"]);
const isWindows1252Name = namedAs(["CP1252", "WINDOWS-1252", "WINDOWS1252", "MS-ANSI"]);
// Names whose WHATWG meaning differs from the C library's: the browser
// reads Latin-1 and ASCII as Windows-1252 and UTF-16 as little-endian even
// after a big-endian mark, where corv00-size reads Latin-1 as it is,
// refuses bytes above 127 in ASCII and takes UTF-16 by its mark (little-
// endian without one, as the browser does).
const isLatin1Name = namedAs(["ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "L1", "CP819", "IBM819"]);
const isAsciiName = namedAs(["ASCII", "US-ASCII", "ANSI_X3.4-1968", "646"]);
const isUtf16Name = namedAs(["UTF-16"]);

class Undecodable extends Error {
  constructor(kind, at) {
    super(kind);
    this.kind = kind;  // "undecodable" or "cut short"
    this.at = at;      // the offset in the bytes decoded
  }
}

// A decoder that throws where it cannot decode; a streaming call gets one
// of its own, which keeps no open sequence for the next call.
const fatal = (label) => {
  const options = { fatal: true, ignoreBOM: true };
  const d = new TextDecoder(label, options);
  return (bytes, stream = false) => (stream ? new TextDecoder(label, options).decode(bytes, { stream }) : d.decode(bytes));
};

// Where a fatal decoder first fails: the start of the sequence it cannot
// read, as the C library's converter stops there.
function failure(decode, bytes) {
  const ok = (n, stream) => {
    try {
      decode(bytes.subarray(0, n), stream);
      return true;
    } catch {
      return false;
    }
  };
  if (ok(bytes.length, false)) return null;
  const cut = ok(bytes.length, true);
  // The longest prefix read without a fault, its last sequence perhaps open.
  let lo = 0, hi = bytes.length;
  if (!cut) {
    while (lo < hi) {
      const mid = Math.ceil((lo + hi) / 2);
      if (ok(mid, true)) lo = mid;
      else hi = mid - 1;
    }
  } else {
    lo = bytes.length;
  }
  // Back to where that open sequence began.
  let start = lo;
  while (start > 0 && !ok(start, false)) --start;
  return new Undecodable(cut ? "cut short" : "undecodable", start);
}

function latin1(bytes) {
  let t = "";
  for (let i = 0; i < bytes.length; i += 8192) t += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return t;
}

// Windows-1252 as the WHATWG index gives it (the five bytes it leaves
// undefined the C1 controls of the same number), by table: some runtimes'
// decoders for it drop bytes (Node's with ICU 78 drops 0x80, 0x81, and 0xFF
// when told to keep a mark), and a table this small is no weight.
const windows1252High = [0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039,
  0x152, 0x8d, 0x17d, 0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161,
  0x203a, 0x153, 0x9d, 0x17e, 0x178];
function windows1252(bytes) {
  const codes = Array.from(bytes, (c) => (c >= 0x80 && c < 0xa0 ? windows1252High[c - 0x80] : c));
  let t = "";
  for (let i = 0; i < codes.length; i += 8192) t += String.fromCharCode(...codes.slice(i, i + 8192));
  return t;
}

// A decoder for a name corv00-size takes, or null for one it does not know.
function namedDecoder(name) {
  if (isWindows1252Name(name)) return windows1252;
  if (isLatin1Name(name)) return (b) => latin1(b);
  if (isAsciiName(name)) {
    return (b) => {
      const at = b.findIndex((c) => c >= 0x80);
      if (at >= 0) throw new Undecodable("undecodable", at);
      return latin1(b);
    };
  }
  if (isUtf16Name(name)) {
    return (b) => {
      const le = b[0] === 0xff && b[1] === 0xfe;
      const be = b[0] === 0xfe && b[1] === 0xff;
      const body = le || be ? b.subarray(2) : b;
      const d = fatal(be ? "utf-16be" : "utf-16le");
      const f = failure(d, body);
      if (f) throw new Undecodable(f.kind, f.at + (body === b ? 0 : 2));
      return d(body);
    };
  }
  try {
    return fatal(name);
  } catch {
    return null;
  }
}

function decodeWhole(decode, bytes) {
  try {
    return decode(bytes);
  } catch (e) {
    if (e instanceof Undecodable) throw e;
    throw failure(decode, bytes) ?? e;
  }
}

// The line of the decoded text where a problem lies: lines end at CR, LF or CR LF.
function lineAt(text) {
  let line = 1;
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c === 13 || (c === 10 && text.charCodeAt(i - 1) !== 13)) ++line;
  }
  return line;
}

const hex2 = (b) => b.toString(16).toUpperCase().padStart(2, "0");

// before: the text decoded up to the problem, which the command sizes before it stops.
function problem(message, before = "", mark = false) {
  return { ok: false, problem: { where: "input", message, stderr: `${program}: ${message}\n`, before, mark } };
}

function isUtf8(bytes) {
  try {
    utf8(bytes);
    return true;
  } catch {
    return false;
  }
}
const utf8 = fatal("utf-8");

const QUOTE = 0x22, CR = 0x0d, LF = 0x0a;
const separators = [0x2c, 0x3b, 0x09];

// The field's bytes as the batch reads a field that may not be UTF-8.
const field = (bytes) => (isUtf8(bytes) ? utf8(bytes) : windows1252(bytes));

// The bytes with no mark and no name, field by field as the batch's reader
// splits them: its "sep=" line, its separator from the header line, quoted
// fields. Returns the text and whether the header held a field not UTF-8.
function guessFields(bytes, delimiter) {
  let at = 0;
  let sep = delimiter;
  const first = bytes.subarray(0, 6);
  if (first.length >= 5 && (latin1(first.subarray(0, 4)) === "sep=" || latin1(first.subarray(0, 4)) === "SEP=") &&
      separators.includes(first[4]) && (first.length === 5 || first[5] === LF || first[5] === CR)) {
    sep ??= first[4];
    at = 5;
  }
  if (sep === undefined) {
    const n = [0, 0, 0];
    let quoted = false;
    for (let i = at; i < bytes.length; ++i) {
      const c = bytes[i];
      if (c === QUOTE) quoted = !quoted;
      else if (!quoted && (c === LF || c === CR)) break;
      else if (!quoted) { const k = separators.indexOf(c); if (k >= 0) ++n[k]; }
    }
    const [comma, semicolon, tab] = n;
    sep = semicolon > comma && semicolon >= tab ? 0x3b : (tab > comma && tab > semicolon ? 0x09 : 0x2c);
  }
  const parts = [latin1(bytes.subarray(0, at))];
  let header = true, headerNot8 = false, content = false;
  while (at < bytes.length) {
    // One field: quoted up to its closing quote, then on to a separator or a line end.
    const start = at;
    if (bytes[at] === QUOTE) {
      ++at;
      while (at < bytes.length) {
        if (bytes[at] === QUOTE) {
          if (bytes[at + 1] !== QUOTE) { ++at; break; }
          ++at;
        }
        ++at;
      }
    }
    while (at < bytes.length && bytes[at] !== sep && bytes[at] !== LF && bytes[at] !== CR) ++at;
    const span = bytes.subarray(start, at);
    if (header && !isUtf8(span)) headerNot8 = true;
    content ||= span.some((c) => c !== 0x20 && c !== 0x09);
    parts.push(field(span));
    if (at < bytes.length) {
      const c = bytes[at];
      parts.push(String.fromCharCode(c));
      ++at;
      if (c === CR && bytes[at] === LF) { parts.push("\n"); ++at; }
      // The header is the first line that holds more than blanks.
      if (c !== sep && content) header = false;
    }
  }
  return { text: parts.join(""), headerNot8 };
}

/**
 * The input as corv00-size decodes it, or the problem it would stop with.
 * @param {Uint8Array} bytes
 * @param {{ encoding?: string, delimiter?: string }} [options] as given to
 *   corv00-size (--encoding, --delimiter: "," ";" or "tab")
 */
export function decodeInput(bytes, { encoding = "", delimiter } = {}) {
  bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  let body = bytes, offset = 0, mark = false, from = encoding;
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) {
    body = bytes.subarray(3), offset = 3, mark = true;
  } else if (!from && ((bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff))) {
    from = bytes[0] === 0xff ? "UTF-16LE" : "UTF-16BE";
    body = bytes.subarray(2), offset = 2, mark = true;
  }
  if (!from) {
    try {
      return { ok: true, value: { text: utf8(body), mark } };
    } catch {
      // Not UTF-8 as a whole: field by field.
    }
    const sep = { ",": 0x2c, ";": 0x3b, tab: 0x09, "\t": 0x09, "\\t": 0x09 }[delimiter ?? ""];
    const { text, headerNot8 } = guessFields(body, sep);
    return { ok: true, value: { text, mark: mark || headerNot8 } };
  }
  const decode = namedDecoder(from);
  if (!decode) return problem(`unknown encoding '${from}'`);
  let text;
  try {
    text = decodeWhole(decode, body);
  } catch (e) {
    if (!(e instanceof Undecodable)) throw e;
    const decoded = decodeWhole(decode, body.subarray(0, e.at));
    const line = lineAt(decoded), where = offset + e.at;
    return problem(e.kind === "cut short"
      ? `the input is cut short: it ends inside a ${from} character (line ${line}, byte offset ${where})`
      : `cannot read the input as ${from}: line ${line}, byte offset ${where} (0x${hex2(bytes[where])})`,
    decoded.replace(/^\ufeff/, ""), mark || decoded.startsWith("\ufeff") || !isUtf8Name(from));
  }
  // A mark the named encoding decodes is no text either.
  if (text.charCodeAt(0) === 0xfeff) text = text.slice(1), mark = true;
  return { ok: true, value: { text, mark: mark || !isUtf8Name(from) } };
}
