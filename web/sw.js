// Keeps the page and its module for use with the network gone: every file
// is answered from the cache at once, and fetched again once the page has
// its first result, so the next load has whatever the server has since.
const CACHE = "corv00-page";
const FILES = ["./", "index.html", "style.css", "manifest.webmanifest", "icon.svg",
  "app.js", "state.js", "dom.js", "form.js", "figures.js", "chart.js", "chart_draw.js", "screen.js", "table.js", "csv_records.js", "case_text.js",
  "project.js", "project_view.js", "store.js", "link.js", "report.js", "download.js",
  "module/sizing.mjs", "module/corv00_core.wasm"];

// Where the browser has static routes, it answers the site's own files from
// the cache itself, without waking this script: a load then waits on no
// worker (a file the cache lacks it asks the network for). An address with
// a query still reaches the fetch handler below, and so does every request
// in a browser without routes. Made only there: URLPattern may be missing
// elsewhere.
const routes = () => ({
  condition: { or: FILES.map((f) => ({ urlPattern: new URLPattern({ pathname: new URL(f, self.location).pathname,
    search: "", baseURL: self.location.href }) })) },
  source: { cacheName: CACHE },
});

self.addEventListener("install", (event) => {
  let routed = null;
  try {
    routed = event.addRoutes?.(routes()).catch(() => null);
  } catch {
    // Routes refused: the fetch handler answers everything.
  }
  event.waitUntil(Promise.all([routed, caches.open(CACHE).then((cache) => cache.addAll(FILES))])
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

// The cache opened once for every request of a load, not once a request.
let cacheOpened = null;
const opened = () => (cacheOpened ??= caches.open(CACHE));

// Answered from the cache at once; the network only for what it lacks. The
// exact address first: a match that ignores the query reads every entry of
// the cache, a few milliseconds a request, so it is only for an address
// with a query.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(opened().then(async (cache) => {
    const cached = (await cache.match(request)) ?? (url.search ? await cache.match(request, { ignoreSearch: true }) : null);
    if (cached) return cached;
    const response = await fetch(request);
    if (response.ok && FILES.some((f) => new URL(f, self.location).href === request.url)) {
      cache.put(request, response.clone());
    }
    return response;
  }));
});

// Once a page has its first result it asks for the files again, off its
// path: the next load has whatever the server has since. A file the server
// says is unchanged keeps its cache entry, and with it the browser's
// compiled code for the module.
const unchanged = (kept, fresh) => kept && ["etag", "last-modified"].some((h) => fresh.headers.get(h)) &&
  ["etag", "last-modified", "content-length"].every((h) => kept.headers.get(h) === fresh.headers.get(h));

self.addEventListener("message", (event) => {
  if (event.data !== "refresh") return;
  event.waitUntil(opened().then((cache) => Promise.all(FILES.map((f) =>
    fetch(f, { cache: "no-cache" }).then(async (r) => {
      if (r.ok && !unchanged(await cache.match(f), r)) await cache.put(f, r);
    }).catch(() => null)))));
});
