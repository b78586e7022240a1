#!/usr/bin/env bash
# Installs, with apt-get, only the packages the tests need that are missing.
set -euo pipefail
needed=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libvterm-dev libmpfr-dev libgmp-dev
        clang-14 libclang-rt-14-dev tmux python3 libncurses-dev chromium poppler-utils)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
