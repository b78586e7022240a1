// Small helpers for writing the page: texts only, never markup.

// Writing a text equal to the one shown still lays it out again.
export function setText(el, text) {
  if (el.textContent !== text) el.textContent = text;
}

export const $ = (id) => document.getElementById(id);

// An element with its text (and attributes), for lists and tables.
export function element(tag, text = "", attributes = {}) {
  const el = document.createElement(tag);
  if (text !== "") el.textContent = text;
  for (const [name, value] of Object.entries(attributes)) el.setAttribute(name, value);
  return el;
}
