// Keeps the page and its module for use with the network gone: every file
// is answered from the cache at once and fetched again behind it, so the
// next load has whatever the server has since.
const CACHE = "corv00-page";
const FILES = ["./", "index.html", "app.js", "style.css", "icon.svg",
  "module/sizing.mjs", "module/decode.mjs", "module/input_columns.mjs", "module/corv00_core.mjs", "module/corv00_core.wasm", "module/chart.css"];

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
