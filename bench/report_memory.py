#!/usr/bin/env python3
"""The report's resident memory against the number of cases: corv00-size
--report on 10^4, 10^5 and 10^6 varied cases (the report to standard output,
thrown away; its parts wait in TMPDIR, about 5.5 kB a case), with the peak
resident size (ru_maxrss) of each run and its wall time. Not part of the
test run: the largest run writes several GB and takes a few minutes.

    bench/report_memory.py build-test/corv00-size [COUNT...]
"""
import os
import random
import subprocess
import sys
import tempfile
import time


def cases(n, path):
    rnd = random.Random(1)
    with open(path, "w") as f:
        f.write("name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n")
        for i in range(n):
            f.write(f"C{i},{rnd.randint(10, 80)},{rnd.randint(10, 60)},{rnd.randint(6, 30)},,"
                    f"{rnd.randint(60, 130)},{rnd.randint(60, 110)},,{rnd.randint(0, 3000)},"
                    f"{rnd.choice('YN')},{rnd.choice(['', 'I', 'U'])}\n")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    counts = [int(a) for a in sys.argv[2:]] or [10_000, 100_000, 1_000_000]
    print(f"{'cases':>10} {'peak resident':>14} {'time':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for n in counts:
            csv = os.path.join(tmp, f"{n}.csv")
            cases(n, csv)
            start = time.monotonic()
            with open(os.devnull, "wb") as null:
                child = subprocess.Popen([sys.argv[1], "--report=-", csv], stdout=null)
                # wait4 gives this child's own peak, not the largest of all.
                _, status, usage = os.wait4(child.pid, 0)
            took = time.monotonic() - start
            code = os.waitstatus_to_exitcode(status)
            if code not in (0, 1):
                print(f"{n}: exit {code}", file=sys.stderr)
                return 1
            print(f"{n:>10} {usage.ru_maxrss / 1024:>11.1f} MB {took:>8.2f}s")
            os.unlink(csv)
    return 0


if __name__ == "__main__":
    sys.exit(main())
