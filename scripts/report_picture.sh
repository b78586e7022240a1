#!/usr/bin/env bash
# Makes doc/report-section.png, the README's picture of one case's section
# of a corv00-size report (DRV-3 of the README's panels.csv), with headless
# Chromium.
#
#   scripts/report_picture.sh [BUILD_DIR]      (default build-dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-dev}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/panels.csv" <<'CSV'
name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater
MCC-1,36,24,12,,95,80,,500,N,U
PLC-2,36,24,12,,80,95,,500,N,
DRV-3,48,36,16,TR,90,100,,300,Y,
"Pump, east",36,24,12,,95,100,110,,Y,I
OUT-5,72,36,24,B,0,70,,0,N,I
BAD-6,36,24,12,,95,80x,,500,N,
CSV
"$build/corv00-size" --report "$tmp/report.html" "$tmp/panels.csv" >/dev/null || [ $? -eq 1 ]
# The DRV-3 section alone on the page: the others hidden, the section at the top.
sed 's|</style>|section.summary,header,section.case:not(#case-4){display:none}section.case{margin-top:0}</style>|' \
  "$tmp/report.html" >"$tmp/one.html"
chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$tmp/profile" --hide-scrollbars \
  --window-size=960,940 --screenshot="$root/doc/report-section.png" "file://$tmp/one.html" 2>/dev/null
echo "wrote doc/report-section.png"
