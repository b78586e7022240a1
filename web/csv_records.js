// CSV read into records, for the rows corv00-size writes and the cases it reads.

// A CSV text as a header and records, each field as written: quotes
// doubled inside quotes, line ends inside quotes, CRLF or LF; a mark first
// is passed over, and a "sep=" line names the separator, else
// separatorOf(the header line) does.
export function csvRecords(text, separatorOf) {
  let at = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  const sepLine = /^sep=(.)\r?\n/i.exec(text.slice(at));
  let separator;
  if (sepLine) {
    separator = sepLine[1];
    at += sepLine[0].length;
  } else {
    const end = text.indexOf("\n", at);
    separator = separatorOf(text.slice(at, end < 0 ? text.length : end));
  }
  const sep = separator.charCodeAt(0);
  const records = [];
  let record = [];
  const n = text.length;
  while (at < n) {
    let field;
    if (text.charCodeAt(at) === 34) {
      field = "";
      let from = at + 1;
      for (;;) {
        const quote = text.indexOf('"', from);
        if (quote < 0) {
          field += text.slice(from);
          at = n;
          break;
        }
        field += text.slice(from, quote);
        if (text.charCodeAt(quote + 1) === 34) {
          field += '"';
          from = quote + 2;
        } else {
          at = quote + 1;
          break;
        }
      }
    } else {
      let end = at;
      for (let c; end < n && (c = text.charCodeAt(end)) !== sep && c !== 10 && c !== 13; ++end);
      field = text.slice(at, end);
      at = end;
    }
    record.push(field);
    if (text.charCodeAt(at) === sep) ++at;
    else {
      at += text.charCodeAt(at) === 13 && text.charCodeAt(at + 1) === 10 ? 2 : 1;
      records.push(record);
      record = [];
    }
  }
  const [header = [], ...rows] = records;
  return { header, rows };
}
