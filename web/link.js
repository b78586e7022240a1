// One case as a link: its fields ride in the URL's fragment, which the
// browser never sends to a server. A fragment is untrusted data: only
// input columns and the two unit choices are read from it, as texts.
import { checkedFields } from "./project.js";

const UNITS = ["screens", "si"];
// More than any case's fields need; a longer fragment is not read.
const FRAGMENT_LIMIT = 8192;

export function caseLink(fields, units) {
  const params = new URLSearchParams();
  for (const [name, text] of Object.entries(fields)) if (text !== "") params.set(name, text);
  params.set("units", units);
  const url = new URL(location.href);
  url.hash = params.toString();
  return url.href;
}

// { fields, units } from the fragment, or null where it holds no case.
export function readLink(hash) {
  if (!hash || hash.length > FRAGMENT_LIMIT) return null;
  let params;
  try {
    params = new URLSearchParams(hash.replace(/^#/, ""));
  } catch {
    return null;
  }
  const given = {};
  for (const [name, value] of params) if (name !== "units") given[name] = value;
  const fields = checkedFields(given);
  if (Object.keys(fields).length === 0) return null;
  const units = UNITS.includes(params.get("units")) ? params.get("units") : "screens";
  return { fields, units };
}
