#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang 14) and runs each for a bounded time.
# Fails when a target does not build or when a run ends in a crash, a
# timeout, a leak or a sanitizer report.
#
#   scripts/fuzz.sh [NAME...]     NAME as in fuzz/NAME_fuzz.cpp; all when none
#   FUZZ_SECONDS=30               run time per target
#   FUZZ_BUILD_DIR=build-fuzz     binaries, corpora, logs and crash inputs
#
# A target lists the program sources it links in one comment line:
#   // fuzz-sources: src/console/a.cpp src/console/b.cpp src/selection/*.cpp
# without it, it is built against every src/console/*.cpp. A seed corpus in
# fuzz/corpus/NAME/ and a dictionary fuzz/NAME.dict are used when present.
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
mkdir -p "$out"

targets=()
if (($#)); then
  for name in "$@"; do
    [ -f "$root/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz: no fuzz/${name}_fuzz.cpp" >&2; exit 2; }
    targets+=("$root/fuzz/${name}_fuzz.cpp")
  done
else
  shopt -s nullglob
  targets=("$root"/fuzz/*_fuzz.cpp)
  shopt -u nullglob
fi
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -ffp-contract=off -Wall -Wextra
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I "$root/src")
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
for src in "${targets[@]}"; do
  name="$(basename "$src" _fuzz.cpp)"
  bin="$out/${name}_fuzz"
  log="$out/${name}.log"

  listed="$(sed -n 's|^// fuzz-sources:||p' "$src" | head -n 1)"
  sources=()
  if [ -n "$listed" ]; then
    # Entries may be patterns (src/selection/*.cpp), taken in the source tree.
    set -f; patterns=($listed); set +f
    for s in "${patterns[@]}"; do for f in "$root"/$s; do sources+=("$f"); done; done
  else
    sources=("$root"/src/console/*.cpp)
  fi

  echo "== fuzz $name: build"
  if ! "$cxx" "${flags[@]}" "$src" "${sources[@]}" -o "$bin"; then
    failed+=("$name (build)")
    continue
  fi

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
