#!/usr/bin/env bash
# Installs, with apt-get, only the packages the tests need that are missing.
# The browser and the PDF tools serve the tests in a browser (the report's
# print, the page), which are skipped without them: where they cannot be
# installed the rest goes on.
set -euo pipefail
needed=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libvterm-dev libmpfr-dev libgmp-dev
        clang-14 libclang-rt-14-dev clang-format-14 tmux python3 libncurses-dev
        emscripten nodejs)
optional=(chromium chromium-driver python3-selenium poppler-utils)

missing_of() {  # package...: those not installed
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${needed[@]}")
mapfile -t missing_optional < <(missing_of "${optional[@]}")
# npm comes with some builds of nodejs and as a package of its own with others.
command -v npm >/dev/null || dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed" ||
  missing+=(npm)
if ((${#missing[@]} + ${#missing_optional[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  if ((${#missing_optional[@]})); then
    echo "installing: ${missing_optional[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing_optional[@]}" >/dev/null ||
      echo "deps: could not install ${missing_optional[*]}; the tests in a browser will be skipped" >&2
  fi
fi
