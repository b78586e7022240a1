// Keeps the page and its module for use with the network gone: every file
// is answered from the cache at once and fetched again behind it, so the
// next load has whatever the server has since.
const CACHE = "corv00-page";
const FILES = ["./", "index.html", "style.css", "manifest.webmanifest", "icon.svg", "icon-maskable.svg",
  "app.js", "state.js", "dom.js", "form.js", "figures.js", "chart.js", "chart_draw.js", "screen.js", "table.js", "case_text.js",
  "project.js", "project_view.js", "store.js", "link.js", "report.js", "download.js",
  "module/sizing.mjs", "module/corv00_core.mjs", "module/corv00_core.wasm", "module/chart.css"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    });
    if (cached) {
      event.waitUntil(fresh.catch(() => {}));
      return cached;
    }
    return fresh;
  }));
});
