#!/usr/bin/env python3
"""The report as a browser prints it: corv00-size --report on a handful of
cases, headless Chromium prints it to PDF on A4 and on Letter, portrait and
landscape, and pdfinfo and pdftotext (poppler-utils) read it back: every page
carries the project and "page N of M" in its margin; the first page gives the
project and the bill of materials; after the front pages exactly one case
with equipment to a page, each page holding its own case's name and no
other's, chart included (no page of a case's overflow); the case that could
not be sized in the shared table at the end. Exits 77 (skipped) where
Chromium or poppler-utils is missing; scripts/deps.sh installs both.

    report_print_test.py CORV00_SIZE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CASES = """name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater
Fan cabinet,36,24,12,,80,95,,500,N,
NEMA 12 drive,48,36,16,TR,90,100,,300,Y,
Hot & <busy>,36,24,12,,95,80,,500,N,U
Pump east,36,24,12,,95,100,110,,Y,I
Cold yard,72,36,24,B,0,70,,0,N,I
Typo,36,24,12,,95,80x,,500,N,
Every heat exchanger listed and a heater beside them: the longest section,40,30,20,,80,97,,200,Y,I
""" + "N" * 3000 + """,40,30,20,,80,97,,200,Y,I
"""
# The cases with a page of their own, in order; Typo shares the table of cases not sized.
NAMES = ["Fan cabinet", "NEMA 12 drive", "Hot & <busy>", "Pump east", "Cold yard",
         "Every heat exchanger listed and a heater beside them: the longest section", "N" * 3000]
PROJECT = "Plant 7 retrofit"


def find(*names):
    for n in names:
        path = shutil.which(n)
        if path:
            return path
    return None


def heading_of(flat):
    """The case names that head this page's text."""
    # A name too long for its page is cut there, and the PDF's text breaks
    # it into lines: its start is enough.
    # The long name is cut to its first characters in the lists of the
    # other pages; its own page shows far more of it.
    long_run = sum(len(w) for w in flat.split() if set(w) == {"N"})
    return [n for n in NAMES
            if (re.search(r"(^| )" + re.escape(n) + r" line \d+ ", flat) if len(n) < 100 else long_run > 100)]


def check_print(chromium, tmp, html, paper):
    failures = []
    name = paper.replace(" ", "-")
    page = os.path.join(tmp, f"{name}.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(html.replace("@page{", "@page{size:%s;" % paper, 1))
    pdf = os.path.join(tmp, f"{name}.pdf")
    # As root Chromium needs --no-sandbox; its profile stays in tmp.
    subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    f"--user-data-dir={os.path.join(tmp, 'profile')}", "--no-pdf-header-footer",
                    f"--print-to-pdf={pdf}", "file://" + page],
                   capture_output=True, timeout=120)
    if not os.path.exists(pdf):
        return [f"{paper}: chromium wrote no PDF"]
    if os.environ.get("KEEP_PDF"):
        shutil.copy(pdf, os.environ["KEEP_PDF"])
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    headed = []
    for number in range(1, pages + 1):
        text = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), pdf, "-"],
                              capture_output=True, text=True).stdout
        flat = " ".join(text.split())  # tables and long headings wrap
        if f"page {number} of {pages}" not in flat or PROJECT not in flat:
            failures.append(f"{paper}: page {number} lacks its footer (project, page {number} of {pages})")
        if number == 1 and ("Bill of materials" not in flat or "WV-6300-P" not in flat):
            failures.append(f"{paper}: page 1 has no bill of materials")
        headed.append((number, heading_of(flat), flat))
    case_pages = [(n, h) for n, h, _ in headed if h]
    if [h for _, h in case_pages] != [[n] for n in NAMES]:
        failures.append(f"{paper}: cases headed {[[x[:30] for x in h] for _, h in case_pages]}, "
                        f"not one to a page in order")
    elif case_pages:
        # No page between the first case's and the last: nothing spilt over.
        first, last = case_pages[0][0], case_pages[-1][0]
        if last - first + 1 != len(NAMES):
            failures.append(f"{paper}: the case pages run from {first} to {last}, more than {len(NAMES)}")
        tail = " ".join(flat for n, _, flat in headed if n > last)
        if "Cases that could not be sized" not in tail or "Typo" not in tail:
            failures.append(f"{paper}: the case not sized is not in the table after the case pages")
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    chromium = find("chromium", "chromium-browser")
    if not chromium or not find("pdfinfo") or not find("pdftotext"):
        print("skipped: chromium or poppler-utils (pdfinfo, pdftotext) is not installed; scripts/deps.sh installs them")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        csv = os.path.join(tmp, "cases.csv")
        with open(csv, "w") as f:
            f.write(CASES)
        report = os.path.join(tmp, "report.html")
        run = subprocess.run([sys.argv[1], "--project", PROJECT, "--report", report, csv], capture_output=True,
                             text=True)
        if run.returncode != 1 or not os.path.exists(report):
            print(f"corv00-size ended with {run.returncode}: {run.stderr}")
            return 1
        html = open(report, encoding="utf-8").read()
        for paper in ("A4", "letter", "A4 landscape", "letter landscape"):
            failures += check_print(chromium, tmp, html, paper)
    for f in failures:
        print(f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
