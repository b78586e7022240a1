// CSV read into records, for the rows corv00-size writes and the cases it reads.

// Where reading stands: the field just read, and whether it ended its record.
const cursor = { at: 0, field: "", ends: false };

// Reads the field at cursor.at (its text only when kept) and moves past it
// and its separator or line end: quotes doubled inside quotes, line ends
// inside quotes, CRLF, LF or CR.
function readField(text, sep, keep) {
  const n = text.length;
  let at = cursor.at;
  let field = "";
  if (text.charCodeAt(at) === 34) {
    let from = at + 1;
    for (;;) {
      const quote = text.indexOf('"', from);
      if (quote < 0) {
        if (keep) field += text.slice(from);
        at = n;
        break;
      }
      if (keep) field += text.slice(from, quote);
      if (text.charCodeAt(quote + 1) === 34) {
        if (keep) field += '"';
        from = quote + 2;
      } else {
        at = quote + 1;
        break;
      }
    }
  } else {
    let end = at;
    for (let c; end < n && (c = text.charCodeAt(end)) !== sep && c !== 10 && c !== 13; ++end);
    if (keep) field = text.slice(at, end);
    at = end;
  }
  cursor.field = field;
  cursor.ends = text.charCodeAt(at) !== sep;
  cursor.at = cursor.ends ? at + (text.charCodeAt(at) === 13 && text.charCodeAt(at + 1) === 10 ? 2 : 1) : at + 1;
}

function readRecord(text, sep) {
  const record = [];
  do {
    readField(text, sep, true);
    record.push(cursor.field);
  } while (!cursor.ends);
  return record;
}

// Where the records start, after a mark and a "sep=" line, and the separator:
// the "sep=" line's, else separatorOf(the header line)'s.
function firstRecord(text, separatorOf) {
  let at = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  const sepLine = /^sep=(.)\r?\n/i.exec(text.slice(at, at + 8));
  if (sepLine) return { at: at + sepLine[0].length, separator: sepLine[1] };
  const end = text.indexOf("\n", at);
  return { at, separator: separatorOf(text.slice(at, end < 0 ? text.length : end)) };
}

// A CSV text as a header and records, each field as written.
export function csvRecords(text, separatorOf) {
  const { at, separator } = firstRecord(text, separatorOf);
  const sep = separator.charCodeAt(0);
  const records = [];
  cursor.at = at;
  while (cursor.at < text.length) records.push(readRecord(text, sep));
  const [header = [], ...rows] = records;
  return { header, rows, separator };
}

// The same records read only when asked: a long file's page of rows needs
// none of the others' texts, only where each starts. The field `column` of
// every record is read on the way: marked(i) tells whether it is not empty.
export function csvTable(text, separatorOf, column) {
  const { at, separator } = firstRecord(text, separatorOf);
  const sep = separator.charCodeAt(0);
  const n = text.length;
  cursor.at = at;
  const header = at < n ? readRecord(text, sep) : [];
  const mark = header.indexOf(column);
  const starts = [];
  const marked = [];
  while (cursor.at < n) {
    starts.push(cursor.at);
    let i = 0;
    let set = false;
    do {
      readField(text, sep, i === mark);
      if (i++ === mark) set = cursor.field !== "";
    } while (!cursor.ends);
    marked.push(set);
  }
  const record = (i) => {
    cursor.at = starts[i];
    return readRecord(text, sep);
  };
  return { header, separator, count: starts.length, record, marked: (i) => marked[i] };
}
