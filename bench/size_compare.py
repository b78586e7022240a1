#!/usr/bin/env python3
"""corv00-size's speed against two CSV pass-throughs, run side by side.

Makes the input files (10^6 rows by default, in a scratch directory), then runs
each command a number of times in paired rounds: within a round every command
runs once, one after another, so each ratio compares runs made under the same
load. Prints each round's wall times, the ratios of wall times and of CPU
times (user plus system; median, lowest and highest over the rounds), the peak
resident memory of the plain runs, and the machine's load average before and
after. Run by hand; not part of the test run. Needs GNU time (/usr/bin/time)
and, unless --no-mlr, miller.

    bench/size_compare.py [--program build-test/corv00-size] [--rows 1000000] [--rounds 5] [--jobs N]

--jobs N passes --jobs N to every corv00-size run (1: the one-thread path);
without it the command takes its default, a thread per core.

The commands:
  plain      corv00-size FILE > /dev/null, the cases in inches and degrees F
  si         corv00-size --units si SI_FILE > /dev/null, the same cases in mm and C
  overflow   corv00-size OVERFLOW_FILE > /dev/null, every case stopped by an Overflow
  refused    corv00-size REFUSED_FILE > /dev/null, every case refused at its covered faces
  python     a Python csv.reader to csv.writer pass-through of FILE
  mlr        mlr --icsv --ocsv cat FILE
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TIME = "/usr/bin/time"  # GNU time, for the peak resident set


def write_cases(path, count, si=False, overflow=False, refused=False):
    """The cases size_bench generates: a thousand different ones over and over."""
    rows = []
    for i in range(1000):

        def mm(inches, half):
            tenths = inches * 254 + (127 if half else 0)
            if si:
                return "%d.%d" % (tenths // 10, tenths % 10)
            return str(inches) + (".5" if half else "")

        def c(f):
            return "%.6f" % ((f - 32) * 5.0 / 9.0) if si else str(f)

        # A height that passes the entry but overflows the whole-number area;
        # Q is no face code.
        height = "%dE+%d" % (1 + i % 9, 20 + i % 10) if overflow else mm(20 + i % 50, False)
        rows.append(
            ",".join(
                [
                    "case %d" % i,
                    height,
                    mm(12 + i % 37, True),
                    mm(8 + i % 13, False),
                    "Q" if refused else "" if i % 3 else "TR",
                    c(70 + i % 60),
                    c(60 + i % 45),
                    "" if i % 4 else c(99),
                    str(i * 7 % 2000),
                    "Y" if i % 2 else "N",
                    "" if i % 5 else "I",
                ]
            )
            + "\n"
        )
    header = (
        "name,height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured_c,watts,nema,heater\n"
        if si
        else "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
    )
    whole, rest = divmod(count, 1000)
    block = "".join(rows)
    with open(path, "w") as f:
        f.write(header)
        for _ in range(whole):
            f.write(block)
        f.write("".join(rows[:rest]))


PYTHON_PASS = "import csv, sys\nw = csv.writer(sys.stdout, lineterminator='\\n')\nfor r in csv.reader(sys.stdin):\n    w.writerow(r)\n"


def run_measured(argv, stdin_path=None):
    """Wall seconds, CPU seconds and peak resident kB of one run. GNU time
    measures the memory: a child forked from this script would count the
    script's own."""
    with open(os.devnull, "wb") as out, tempfile.NamedTemporaryFile() as err, tempfile.NamedTemporaryFile() as rss:
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
        start = time.perf_counter()
        p = subprocess.run([TIME, "-f", "%U %S %M", "-o", rss.name] + argv, stdin=stdin, stdout=out, stderr=err)
        wall = time.perf_counter() - start
        if stdin_path:
            stdin.close()
        if p.returncode not in (0, 1):
            err.seek(0)
            sys.exit("%s failed (%d): %s" % (argv[0], p.returncode, err.read().decode(errors="replace")))
        user, system, kb = open(rss.name).read().split()[-3:]
        return wall, float(user) + float(system), int(kb)


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", default=os.path.join(here, "..", "build-test", "corv00-size"))
    ap.add_argument("--rows", type=int, default=1_000_000)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--no-mlr", action="store_true", help="leave miller out")
    ap.add_argument("--jobs", type=int, help="passed to corv00-size")
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit("no program at %s: build the test preset first" % program)
    if not os.access(TIME, os.X_OK):
        sys.exit("GNU time not found at %s: apt-get install time" % TIME)
    mlr = None if args.no_mlr else shutil.which("mlr")
    if not args.no_mlr and not mlr:
        sys.exit("mlr not found: apt-get install miller, or --no-mlr")

    scratch = tempfile.mkdtemp(prefix="size_compare.")
    try:
        plain = os.path.join(scratch, "plain.csv")
        si = os.path.join(scratch, "si.csv")
        overflow = os.path.join(scratch, "overflow.csv")
        refused = os.path.join(scratch, "refused.csv")
        small = os.path.join(scratch, "small.csv")
        for path, rows, kw in ((plain, args.rows, {}), (si, args.rows, {"si": True}),
                               (overflow, args.rows, {"overflow": True}), (refused, args.rows, {"refused": True}),
                               (small, args.rows // 10, {})):
            write_cases(path, rows, **kw)

        sized = [program] + (["--jobs", str(args.jobs)] if args.jobs else [])
        commands = {
            "plain": (sized + [plain], None),
            "si": (sized + ["--units", "si", si], None),
            "overflow": (sized + [overflow], None),
            "refused": (sized + [refused], None),
            "python": ([sys.executable, "-c", PYTHON_PASS], plain),
        }
        if mlr:
            commands["mlr"] = ([mlr, "--icsv", "--ocsv", "cat", plain], None)

        print("rows: %d, rounds: %d, program: %s, jobs: %s" % (args.rows, args.rounds, program, args.jobs or "default"))
        print("load average before: %s (%d CPUs)" % (loadavg(), os.cpu_count()))
        times = {k: [] for k in commands}
        cpu = {k: [] for k in commands}
        rss = []
        for r in range(args.rounds):
            line = []
            for name, (argv, stdin_path) in commands.items():
                wall, used, kb = run_measured(argv, stdin_path)
                times[name].append(wall)
                cpu[name].append(used)
                if name == "plain":
                    rss.append(kb)
                line.append("%s %.3f s" % (name, wall))
            print("round %d: %s" % (r + 1, ", ".join(line)))
        _, _, small_rss = run_measured(sized + [small])
        print("load average after: %s" % loadavg())

        def spread(rs):
            return "%.2f (%.2f to %.2f)" % (statistics.median(rs), min(rs), max(rs))

        def ratios(a, b):
            wall = [x / y for x, y in zip(times[a], times[b])]
            used = [x / y for x, y in zip(cpu[a], cpu[b])]
            return "wall %s, CPU %s" % (spread(wall), spread(used))

        print()
        print("plain: %d cases in %.2f to %.2f s, %.0f to %.0f cases/s"
              % (args.rows, min(times["plain"]), max(times["plain"]),
                 args.rows / max(times["plain"]), args.rows / min(times["plain"])))
        print("ratios, median (lowest to highest) over the rounds:")
        print("python csv pass-through / plain:  " + ratios("python", "plain") + "   (goal: wall at least 2)")
        if mlr:
            print("mlr --icsv --ocsv cat / plain:    " + ratios("mlr", "plain") + "   (goal: wall at least 2)")
        print("si in and out / plain:            " + ratios("si", "plain") + "   (goal: at most 1.3)")
        print("overflow rows / plain:            " + ratios("overflow", "plain") + "   (goal: at most 1)")
        print("refused rows / plain:             " + ratios("refused", "plain") + "   (goal: at most 1)")
        print("peak resident set: %d kB after %d rows, %d to %d kB after %d rows"
              % (small_rss, args.rows // 10, min(rss), max(rss), args.rows))
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
