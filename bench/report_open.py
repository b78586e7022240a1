#!/usr/bin/env python3
"""How soon a big report shows its first page in Chromium: corv00-size
--report on 10,000 varied cases, opened in headless Chromium through
chromedriver (python3-selenium), five times; the first contentful paint (the
first page drawn) and the time until the whole document has loaded. Not part
of the test run.

    bench/report_open.py build-test/corv00-size [CASES]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from report_memory import cases  # noqa: E402  the same varied cases


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000
    with tempfile.TemporaryDirectory() as tmp:
        csv = os.path.join(tmp, "cases.csv")
        cases(n, csv)
        report = os.path.join(tmp, "report.html")
        subprocess.run([sys.argv[1], "--report", report, csv], stdout=subprocess.DEVNULL, check=False)
        o = Options()
        for a in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1000,900"]:
            o.add_argument(a)
        o.page_load_strategy = "none"
        d = webdriver.Chrome(options=o)
        paints, loads = [], []
        try:
            for _ in range(5):
                d.get("about:blank")
                start = time.monotonic()
                d.get("file://" + report)
                fcp = None
                while fcp is None and time.monotonic() - start < 120:
                    time.sleep(0.02)
                    fcp = d.execute_script("const e = performance.getEntriesByName('first-contentful-paint');"
                                           "return e.length ? e[0].startTime : null")
                while d.execute_script("return document.readyState") != "complete":
                    time.sleep(0.05)
                paints.append(fcp / 1000)
                loads.append(time.monotonic() - start)
        finally:
            d.quit()
        size = os.path.getsize(report) / 1e6
    print(f"{n} cases, {size:.1f} MB: first page drawn after {statistics.median(paints):.2f} s "
          f"(median of 5, {min(paints):.2f} to {max(paints):.2f}), whole document loaded after "
          f"{statistics.median(loads):.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
