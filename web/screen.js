// The terminal program's result screen, in its colours.
import { $ } from "./dom.js";

// The terminal program's screen: each run of cells of one attribute is a
// span whose classes give its colours (PC text attribute: foreground in the
// low four bits, background in the next three, blink in the top one). A row
// whose text and colours are those shown keeps its spans: a key typed
// changes a few rows of the 25.
let screenShown = []; // per row: { text, attr, nodes }
export function showScreen(screen) {
  const pre = $("screen");
  $("screen-none").hidden = screen !== null;
  pre.hidden = screen === null;
  if (screen === null) {
    pre.replaceChildren();
    screenShown = [];
    return;
  }
  const rows = screen.text.map((text, row) => ({ text, attr: screen.attr[row] }));
  const last = rows.length - 1;
  const same = (a, b) => a && a.text === b.text && a.attr === b.attr;
  // The row ends (its line end) stay with the row, so a row's nodes are all
  // that follow the one before.
  const nodesShown = screenShown.reduce((n, r) => n + r.nodes.length, 0);
  if (screenShown.length !== rows.length || pre.childNodes.length !== nodesShown) {
    rows.forEach((r, i) => { r.nodes = screenRow(r, i < last); });
    pre.replaceChildren(...rows.flatMap((r) => r.nodes));
  } else {
    rows.forEach((r, i) => {
      const old = screenShown[i];
      if (same(old, r)) { r.nodes = old.nodes; return; }
      if (old.attr === r.attr) {
        // The same runs of colour: only their texts change, in place (no
        // element made, none styled anew), against the row as written, not
        // read back from the page.
        r.nodes = old.nodes;
        let start = 0;
        for (const node of r.nodes) {
          if (node.nodeType !== Node.ELEMENT_NODE) continue;
          const end = start + node.firstChild.length;
          const part = r.text.slice(start, end);
          if (old.text.slice(start, end) !== part) node.firstChild.data = part;
          start = end;
        }
        return;
      }
      r.nodes = screenRow(r, i < last);
      if (old.nodes.length) old.nodes[0].before(...r.nodes);
      else pre.append(...r.nodes); // only the last row can have none
      for (const node of old.nodes) node.remove();
    });
  }
  screenShown = rows;
}

function screenRow({ text, attr }, lineEnd) {
  const parts = [];
  let start = 0;
  for (let col = 1; col <= text.length; ++col) {
    const a = attr.slice(2 * start, 2 * start + 2);
    if (col < text.length && attr.slice(2 * col, 2 * col + 2) === a) continue;
    const span = document.createElement("span");
    const bits = parseInt(a, 16);
    span.className = `fg${bits & 15} bg${(bits >> 4) & 7}${bits & 128 ? " blink" : ""}`;
    span.textContent = text.slice(start, col);
    parts.push(span);
    start = col;
  }
  if (lineEnd) parts.push(document.createTextNode("\n"));
  return parts;
}
