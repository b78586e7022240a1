#!/usr/bin/env bash
# Builds the fuzz targets (CMake, clang 14 with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time. Fails when a
# target does not build or when a run ends in a crash, a timeout, a leak or a
# sanitizer report.
#
#   scripts/fuzz.sh [NAME...]     NAME as in fuzz/NAME_fuzz.cpp; all when none
#   FUZZ_SECONDS=30               run time per target
#   FUZZ_BUILD_DIR=build-fuzz     binaries, corpora, logs and crash inputs
#
# A seed corpus in fuzz/corpus/NAME/ and a dictionary fuzz/NAME.dict are used
# when present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-30}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
cxx="${FUZZ_CXX:-clang++-14}"

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
command -v "$cxx" >/dev/null || { echo "fuzz: $cxx not found (scripts/deps.sh installs it)" >&2; exit 2; }

targets=()
if (($#)); then
  for name in "$@"; do
    [ -f "$root/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz: no fuzz/${name}_fuzz.cpp" >&2; exit 2; }
    targets+=("$name")
  done
else
  for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" _fuzz.cpp)"); done
fi

echo "== fuzz: build"
# The preset's folder and compiler unless FUZZ_BUILD_DIR or FUZZ_CXX name others.
cmake -S "$root" --preset fuzz -B "$out" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$out" --target "${targets[@]/%/_fuzz}" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
for name in "${targets[@]}"; do
  bin="$out/fuzz/${name}_fuzz"
  log="$out/${name}.log"
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$out/$name-")
  [ -f "$root/fuzz/$name.dict" ] && args+=(-dict="$root/fuzz/$name.dict")
  dirs=("$corpus")
  [ -d "$root/fuzz/corpus/$name" ] && dirs+=("$root/fuzz/corpus/$name")

  echo "== fuzz $name: ${seconds} s"
  # The outer limit only catches a fuzzer that stops keeping its own time.
  if timeout --kill-after=10 $((seconds + 120)) "$bin" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done ' "$log" || true
  else
    echo "fuzz $name FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} target(s) passed"
