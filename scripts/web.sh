#!/usr/bin/env bash
# Builds the WebAssembly module and the page (emscripten, the wasm preset, in
# build-wasm/) and serves the page on 127.0.0.1, printing its address.
#
#   scripts/web.sh [PORT]        PORT 8000 unless given; 0 picks a free one
#   scripts/web.sh --build-only  the build alone (scripts/test.sh uses it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v emcmake >/dev/null || { echo "web: emscripten not found (scripts/deps.sh installs it)" >&2; exit 2; }
# Debian's emscripten finds its JavaScript optimizer's parser only here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Quiet when it builds; the whole log when it does not.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! (cd "$root" && emcmake cmake --preset wasm && cmake --build --preset wasm) >"$log" 2>&1; then
  cat "$log" >&2
  echo "web: the wasm build failed" >&2
  exit 1
fi
[ "${1:-}" = "--build-only" ] && exit 0
echo "serving $root/build-wasm/site (Ctrl-C to stop)"
exec python3 "$root/scripts/serve_static.py" "$root/build-wasm/site" "${1:-8000}"
