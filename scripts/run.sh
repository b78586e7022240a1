#!/usr/bin/env bash
# Builds the program alone (no test libraries needed) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset run >/dev/null
cmake --build --preset run >/dev/null
exec "$root/build-run/corv00" "$@"
