#!/usr/bin/env python3
"""A plain static server for the page: the folder's files on 127.0.0.1, with
the types a module and WebAssembly need, the page's security policy as a
header too, and nothing cached by the browser's own cache (the page's
service worker keeps what it needs offline).

    serve_static.py FOLDER [PORT]     PORT 0 (the default) picks a free one;
                                      the first line printed is the address
"""
import functools
import http.server
import re
import sys
from pathlib import Path

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
         ".css": "text/css", ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
         ".json": "application/json", ".webmanifest": "application/manifest+json", ".csv": "text/csv"}
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob: data:; "
          "object-src 'none'; base-uri 'none'; form-action 'none'")
# What only a header can say.
HEADER_ONLY = "; frame-ancestors 'none'"


def page_policy(folder):
    """The page's own policy, from its meta tag (the site's build adds the
    hashes of its inline scripts there), or the usual one without a page."""
    try:
        html = (Path(folder) / "index.html").read_text(encoding="utf-8")
    except OSError:
        return POLICY
    meta = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', html)
    return meta.group(1) if meta else POLICY


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Read each time: a site built again while served keeps its policy.
        self.send_header("Content-Security-Policy", page_policy(self.directory) + HEADER_ONLY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=sys.argv[1]))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
