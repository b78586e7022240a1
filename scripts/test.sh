#!/usr/bin/env bash
# Installs what the tests need, builds the WebAssembly module and page, builds
# twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer),
# runs the fuzzers for a bounded time and every test in both builds, the web
# tests (Node, headless Chromium) among them. The last line is ctest's summary of the plain build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/deps.sh"

build() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir" -j "$jobs" >/dev/null
}

# The WebAssembly module and the page, for the web tests both builds run;
# axe-core, pinned, for the page's accessibility check.
echo "== WebAssembly module and page"
"$root/scripts/web.sh" --build-only
npm ci --prefix "$root/tests/web" --no-audit --no-fund >/dev/null

common=(-DCORV00_BUILD_TESTS=ON -DCORV00_WERROR=ON)
build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCORV00_SANITIZE=ON "${common[@]}"
build "$root/build-test" -DCMAKE_BUILD_TYPE=Release -DCORV00_BUILD_BENCHMARKS=ON "${common[@]}"

if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh"
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
echo "== tests"
ctest --test-dir "$root/build-test" -j "$jobs" --output-on-failure
