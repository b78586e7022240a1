#!/usr/bin/env bash
# Makes doc/report-first-page.png and doc/report-case-page.png, the README's
# pictures of a corv00-size report (the README's panels.csv) as it prints:
# headless Chromium prints it to PDF on A4, pdftoppm turns the first page and
# DRV-3's page into pictures.
#
#   scripts/report_picture.sh [BUILD_DIR]      (default build-dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-dev}" && pwd)"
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
(cd "$tmp" && SOURCE_DATE_EPOCH=1798761600 "$build/corv00-size" --project "Plant 7 retrofit" --customer "Acme Water" \
  --prepared-by "J. Doe" --revision B --report report.html panels.csv >/dev/null) || [ $? -eq 1 ]
sed 's|@page{|@page{size:A4;|' "$tmp/report.html" >"$tmp/a4.html"
chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$tmp/profile" --no-pdf-header-footer \
  --print-to-pdf="$tmp/report.pdf" "file://$tmp/a4.html" 2>/dev/null
pages="$(pdfinfo "$tmp/report.pdf" | awk '/^Pages:/ {print $2}')"
case_page=""
for ((p = 1; p <= pages; p++)); do
  if pdftotext -f "$p" -l "$p" "$tmp/report.pdf" - | grep -q '^DRV-3 *line'; then case_page=$p; break; fi
done
[ -n "$case_page" ] || { echo "DRV-3's page not found" >&2; exit 1; }
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$tmp/report.pdf" "$root/doc/report-first-page"
pdftoppm -png -r 60 -f "$case_page" -l "$case_page" -singlefile "$tmp/report.pdf" "$root/doc/report-case-page"
echo "wrote doc/report-first-page.png and doc/report-case-page.png (page $case_page of $pages)"
