// Small helpers for writing the page: texts only, never markup.

// Writing a text equal to the one shown still lays it out again; a text
// that changes is written into the text node shown, not a new one (a new
// node is laid out from scratch, and the old one is garbage). What was
// written is remembered by its node, so the node's text is not read back:
// each read makes the page a new string, which the collector then finds.
const written = new WeakMap(); // text node -> the text setText wrote into it
export function setText(el, text) {
  const node = el.firstChild;
  if (node && node === el.lastChild && node.nodeType === Node.TEXT_NODE && text !== "") {
    if ((written.get(node) ?? node.data) !== text) node.data = text;
    written.set(node, text);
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

// A box laid out apart from the page around it (.kept in style.css:
// contain: size layout), so that a text changed inside lays out that box
// alone. Its height, which then no longer follows its content, is held at
// its content's as a ResizeObserver reports it after each layout, before
// the frame is painted; it is written as a property of the holder's style
// (name), outside the box's own markup. A content not shown (its mode
// hidden) has no height to keep: the last is kept until it is shown again.
export function keepHeight(box, content, holder, name) {
  new ResizeObserver(([entry]) => {
    const height = entry.borderBoxSize[0].blockSize;
    if (height === 0) return;
    holder.style.setProperty(name, `${height}px`);
    box.classList.add("kept-on");
  }).observe(content);
}
