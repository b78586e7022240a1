#!/usr/bin/env bash
# Installs what the tests need, builds twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer), runs the fuzzers for a bounded time and
# every test in both builds. The last line is ctest's summary of the plain build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/deps.sh"

cd "$root"

build() {  # preset (CMakePresets.json)
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" >/dev/null
}

build asan
build test

if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh"
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan -j "$jobs"
echo "== tests"
ctest --preset test -j "$jobs"
