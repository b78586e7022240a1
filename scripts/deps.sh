#!/usr/bin/env bash
# Installs, with apt-get, only the packages the tests need that are missing.
set -euo pipefail
needed=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libvterm-dev libmpfr-dev libgmp-dev
        clang-14 libclang-rt-14-dev tmux python3 libncurses-dev
        emscripten nodejs chromium chromium-driver python3-selenium)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of nodejs and as a package of its own with others.
command -v npm >/dev/null || dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed" ||
  missing+=(npm)
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
