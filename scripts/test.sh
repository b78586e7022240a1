#!/usr/bin/env bash
# Installs what the tests need, checks the C++ formatting, builds the
# WebAssembly module and page, builds twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer), runs the fuzzers for a bounded time and
# every test in both builds, the web tests (Node, headless Chromium) among
# them. The last line is ctest's summary of the plain build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/deps.sh"

cd "$root"

# The C++ sources as .clang-format has them.
echo "== format"
git ls-files -z 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp' \
  'fuzz/*.cpp' 'fuzz/*.hpp' | xargs -0 clang-format-14 --dry-run -Werror

build() {  # preset (CMakePresets.json)
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" >/dev/null
}

# The WebAssembly module and the page, for the web tests both builds run;
# axe-core, pinned, for the page's accessibility check.
echo "== WebAssembly module and page"
"$root/scripts/web.sh" --build-only
npm ci --prefix "$root/tests/web" --no-audit --no-fund >/dev/null

build asan
build test

if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh"
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan -j "$jobs"
echo "== tests"
ctest --preset test -j "$jobs"
