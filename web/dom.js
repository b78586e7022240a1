// Small helpers for writing the page: texts only, never markup.

// Writing a text equal to the one shown still lays it out again; a text
// that changes is written into the text node shown, not a new one (a new
// node is laid out from scratch, and the old one is garbage).
export function setText(el, text) {
  const node = el.firstChild;
  if (node && node === el.lastChild && node.nodeType === Node.TEXT_NODE && text !== "") {
    if (node.data !== text) node.data = text;
  } else if (el.textContent !== text) el.textContent = text;
}

export const $ = (id) => document.getElementById(id);

// An element with its text (and attributes), for lists and tables.
export function element(tag, text = "", attributes = {}) {
  const el = document.createElement(tag);
  if (text !== "") el.textContent = text;
  for (const [name, value] of Object.entries(attributes)) el.setAttribute(name, value);
  return el;
}
