// Reports as corv00-size --report writes them, for one case or a project:
// opened for printing where the page's service worker can serve them,
// downloaded otherwise.
import { download } from "./download.js";

// The report's own document styles itself inline, which the page's policy
// forbids: it is served under a policy of its own, allowing that and
// nothing else (no script, no request).
const REPORT_POLICY = "default-src 'none'; style-src 'unsafe-inline'; img-src data:";
const CACHE = "corv00-page";

// Where the service worker can answer it: the report in its cache under a
// page address, opened in a new window whose print dialog opens once it
// has loaded. Without one, the file is downloaded.
export async function printReport(bytes, name) {
  const worker = navigator.serviceWorker?.controller;
  if (worker && "caches" in window) {
    const path = `print/${encodeURIComponent(name)}`;
    const cache = await caches.open(CACHE);
    await cache.put(new URL(path, location.href), new Response(bytes, {
      headers: { "Content-Type": "text/html; charset=utf-8", "Content-Security-Policy": REPORT_POLICY },
    }));
    const win = window.open(path, "_blank");
    if (win) {
      win.addEventListener("load", () => win.print(), { once: true });
      return "opened";
    }
  }
  download(name, bytes, "text/html");
  return "downloaded";
}
