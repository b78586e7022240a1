#!/usr/bin/env bash
# Builds the program alone (no test libraries needed) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$root/build-run" corv00 >/dev/null
exec "$root/build-run/corv00" "$@"
