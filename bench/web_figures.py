#!/usr/bin/env python3
"""The page's figures, measured in headless Chromium on the wasm build
(scripts/web.sh --build-only first): the weight of everything the page loads,
gzipped; the time from the page's start to its first result, on the first
visit and on repeat visits (answered by the service worker), each straight
after the last and each from a blank page; a keystroke, from its input event
until the next frame is ready (figures written, chart drawn, layout done),
with and without the result screen; and 10,000 CSV rows
sized and shown in the table mode (the table on screen), and their report.
Run by hand, not a test.

    bench/web_figures.py [SITE_DIR]      (build-wasm/site by default)
"""
import gzip
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests/web"))
from random_cases import cases_csv  # noqa: E402


def weight(site):
    files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != ".stamp")
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    return raw, packed, len(files)


def main():
    site = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-wasm/site")
    raw, packed, count = weight(site)
    print(f"a. weight: {count} files, {raw / 1000:.1f} kB, {packed / 1000:.1f} kB gzipped (at most 150 kB)")

    server = subprocess.Popen([sys.executable, str(ROOT / "scripts/serve_static.py"), str(site), "0"],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    profile = tempfile.mkdtemp(prefix="corv00-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              f"--user-data-dir={profile}", "--window-size=1280,1000"):
        options.add_argument(a)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    try:
        first = "return performance.getEntriesByName('corv00-first-result')[0]?.startTime ?? null"

        def first_result(blank_first):
            if blank_first:
                driver.get("about:blank")
            driver.get(url)
            for _ in range(200):
                t = driver.execute_script(first)
                if t is not None:
                    return t
            return t

        loads = [first_result(False) for _ in range(21)]
        print(f"b. page start to first result: first visit {loads[0]:.1f} ms, then median "
              f"{statistics.median(loads[1:]):.1f} ms (max {max(loads[1:]):.1f}) over {len(loads) - 1} loads "
              "(repeat visits at most 50 ms)")
        # Each from a blank page, as in a new tab: a renderer of its own, so
        # nothing compiled is kept in memory, only what the disk caches hold.
        fresh = [first_result(True) for _ in range(10)]
        print(f"b. the same from a blank page (a renderer of its own, as a new tab): median "
              f"{statistics.median(fresh):.1f} ms (max {max(fresh):.1f}) over {len(fresh)} loads")

        keystrokes = """
          const form = document.getElementById('case-form');
          document.getElementById('screen-box').open = arguments[0];
          const set = (n, v) => {
            form.elements[n].value = v;
            form.elements[n].dispatchEvent(new Event('input', { bubbles: true }));
          };
          set('height', '36'); set('width', '24'); set('depth', '12'); set('ambient', '95');
          set('desired', '80'); set('watts', '500');
          const box = form.elements['watts'];
          // The figures within the key's own event, the chart at the next
          // frame: each timed apart, and the two together.
          const parts = [[], [], []];
          for (let i = 0; i < 500; ++i) {
            box.value = String(100 + (i * 37) % 3000);
            const t0 = performance.now();
            box.dispatchEvent(new Event('input', { bubbles: true }));
            document.getElementById('figures').getBoundingClientRect();  // layout included
            const t1 = performance.now();
            window.corv00.drawPendingChart();
            document.getElementById('chart').getBoundingClientRect();
            const t2 = performance.now();
            parts[0].push(t1 - t0), parts[1].push(t2 - t1), parts[2].push(t2 - t0);
          }
          return parts.map((times) => {
            const mean = times.reduce((a, b) => a + b, 0) / times.length;
            times.sort((a, b) => a - b);
            return [times[250], times[495], times[499], mean];
          });"""
        for screen in (False, True):
            for what, keys in zip(("the figures (sizing, page update, layout)", "the chart at the next frame",
                                   "both"), driver.execute_script(keystrokes, screen)):
                print(f"c. a keystroke's new result, {what}{', the result screen shown too' if screen else ''}: "
                      f"mean {keys[3]:.2f} ms, median {keys[0]:.1f} ms, 99th percentile {keys[1]:.1f} ms, max "
                      f"{keys[2]:.1f} ms over 500 (99th percentile at most {5 if screen else 3} ms for both; the browser's "
                      "clock counts in steps of 0.1 ms)")

        csv = cases_csv(10000, 1)
        rows = driver.execute_script("""
          const text = arguments[0];
          document.getElementById('mode-table').click();
          const times = [];
          for (let i = 0; i < 5; ++i) {
            const t0 = performance.now();
            window.corv00.sizeTable(text);
            document.getElementById('rows').getBoundingClientRect();
            times.push(performance.now() - t0);
          }
          const t0 = performance.now();
          const r = window.corv00.sizing.sizeCsv(text).value;
          const sizing = performance.now() - t0;
          const t1 = performance.now();
          const report = window.corv00.sizing.sizeCsv(text, { report: true }).value.reportBytes.length;
          const reporting = performance.now() - t1;
          times.sort((a, b) => a - b);
          return [times[2], times[4], sizing, r.bytes.length, reporting, report];""", csv)
        print(f"d. 10,000 CSV rows in the table mode (sized as CSV, its texts read back, the first page of "
              f"the table on screen): median {rows[0]:.0f} ms, max {rows[1]:.0f} ms of 5; the sizing alone, once as "
              f"CSV: {rows[2]:.0f} ms (at most 200 ms shown)")
        print(f"e. their report, as the table mode's download makes it: {rows[4]:.0f} ms, "
              f"{rows[5] / 1e6:.1f} MB of HTML")
    finally:
        driver.quit()
        server.terminate()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
