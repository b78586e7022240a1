#!/usr/bin/env python3
"""The report as a browser prints it: corv00-size --report on a handful of
cases, headless Chromium prints it to PDF on A4 and on Letter, and pdfinfo
and pdftotext (poppler-utils) read it back: the summary on the first page,
then exactly one case to a page, each page holding its own case's name and
no other's. Exits 77 (skipped) where Chromium or poppler-utils is missing;
scripts/deps.sh installs both.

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
NAMES = ["Fan cabinet", "NEMA 12 drive", "Hot & <busy>", "Pump east", "Cold yard", "Typo",
         "Every heat exchanger listed and a heater beside them: the longest section", "N" * 3000]


def find(*names):
    for n in names:
        path = shutil.which(n)
        if path:
            return path
    return None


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
        run = subprocess.run([sys.argv[1], "--report", report, csv], capture_output=True, text=True)
        if run.returncode != 1 or not os.path.exists(report):
            print(f"corv00-size ended with {run.returncode}: {run.stderr}")
            return 1
        html = open(report, encoding="utf-8").read()
        for paper in ("A4", "letter"):
            page = os.path.join(tmp, f"{paper}.html")
            with open(page, "w", encoding="utf-8") as f:
                f.write(html.replace("@page{", "@page{size:%s;" % paper, 1))
            pdf = os.path.join(tmp, f"{paper}.pdf")
            # As root Chromium needs --no-sandbox; its profile stays in tmp.
            subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                            f"--user-data-dir={os.path.join(tmp, 'profile')}", "--no-pdf-header-footer",
                            f"--print-to-pdf={pdf}", "file://" + page],
                           capture_output=True, timeout=120)
            if not os.path.exists(pdf):
                failures.append(f"{paper}: chromium wrote no PDF")
                continue
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
            pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
            if pages != len(NAMES) + 1:
                failures.append(f"{paper}: {pages} pages, not the summary and {len(NAMES)} cases")
                continue
            for number in range(1, pages + 1):
                text = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), pdf, "-"],
                                      capture_output=True, text=True).stdout
                if number == 1:
                    flat = " ".join(text.split())  # the table wraps names in its cells
                    if "Summary" not in flat or not all(n[:20] in flat for n in NAMES):
                        failures.append(f"{paper}: page 1 is not the summary of every case")
                    continue
                want = NAMES[number - 2]
                flat = " ".join(text.split())  # a long heading wraps
                # A name too long for its page is cut there, and the PDF's
                # text breaks it into lines: its start is enough.
                headings = [n for n in NAMES
                            if re.search(r"(^| )" + (re.escape(n) + r" line \d+ " if len(n) < 100 else "N{20}"), flat)]
                if headings != [want]:
                    failures.append(f"{paper}: page {number} is headed {[h[:40] for h in headings]}, not {want[:40]!r}")
    for f in failures:
        print(f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
