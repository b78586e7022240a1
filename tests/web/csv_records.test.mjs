// The table's reader that reads a record only when asked gives the records
// the whole reader gives, on the texts that make a CSV reader go wrong.
import assert from "node:assert/strict";
import test from "node:test";

import { csvRecords, csvTable } from "../../web/csv_records.js";

const comma = () => ",";
const texts = [
  ["plain, LF", "line,name,error\n2,a,\n3,b,bad\n"],
  ["no line end at the end", "line,name,error\n2,a,\n3,b,bad"],
  ["CRLF and a lone CR", "line,name,error\r\n2,a,x\r3,b,\r\n"],
  ["quotes, doubled quotes, line ends inside quotes", 'line,name,error\n2,"a, ""b""\nc",\n3,"",\n4,x,"bad, really"\n'],
  ["a quote never closed", 'line,name,error\n2,"a,b\n3,c,\n'],
  ["a mark and a sep= line", "\ufeffsep=;\nline;name;error\n2;a;x\n"],
  ["a short record and a long one", "line,name,error\n2\n3,a,b,c,d\n"],
  ["the header alone", "line,name,error\n"],
  ["nothing", ""],
];

test("csvTable reads each record as csvRecords does, and marks those whose column is not empty", () => {
  for (const [what, text] of texts) {
    const whole = csvRecords(text, comma);
    const table = csvTable(text, comma, "error");
    assert.deepEqual(table.header, whole.header, what);
    assert.equal(table.separator, whole.separator, what);
    assert.equal(table.count, whole.rows.length, what);
    // Asked for out of order, as a sorted page asks.
    for (let i = table.count - 1; i >= 0; --i) assert.deepEqual(table.record(i), whole.rows[i], `${what}: ${i}`);
    const at = whole.header.indexOf("error");
    assert.deepEqual(Array.from({ length: table.count }, (_, i) => table.marked(i)),
      whole.rows.map((r) => at >= 0 && !!r[at]), what);
  }
});
