#!/usr/bin/env python3
"""Release figures for the README. Each figure is a ratio measured side by
side in one run, the program against a reference taken under the same
conditions:

  a  start to the first complete screen (the notice screen's last text has
     arrived through a pseudo-terminal) against starting `true` the same way
  b  bytes written for a whole scripted session against the cells that
     session changes on the screen (successive screens, one per key, read
     back through a small VT parser)
  c  CPU time and wake-ups while the program waits ten seconds at the notice
     screen and at a prompt, against `cat` waiting on a pseudo-terminal
  d  memory (VmHWM, VmRSS) after 10,000 redo cycles against after one, read
     at the same prompt; the cycles typed ahead into the pseudo-terminal at
     once, and again in steps of 25 cycles, each sent when the one before
     is done, which tells growth per cycle from keys waiting to be read

  bench/release_figures.py [--only abcd] [PROGRAM]
      PROGRAM defaults to build-release/corv00, built first
  FIGURES_STARTS=200     start-ups timed per side in (a)
  FIGURES_CYCLES=10000   redo cycles in (d)

Needs Python 3 (standard library only) and Linux /proc. Not part of the
test run: its figures depend on the machine, and it runs for about a minute
(57 s on 15 CPUs with the program built, most of it the redo cycles of d).
"""
import argparse
import errno
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from screen_reader import Vt  # noqa: E402

NAME = "release_figures"
ENV = {k: v for k, v in os.environ.items() if k != "NO87"}
ENV.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
ROWS, COLS = 25, 80


def spawn(argv):
    """The command on a new 80x25 pseudo-terminal; gives (pid, master fd)."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
            os.execve(argv[0], argv, ENV)
        finally:
            os._exit(127)
    return pid, fd


def read_some(fd, timeout):
    """Output within timeout: bytes, b"" when none came, None at the end."""
    r, _, _ = select.select([fd], [], [], max(0.0, timeout))
    if not r:
        return b""
    try:
        data = os.read(fd, 65536)
    except OSError as e:
        if e.errno == errno.EIO:
            return None
        raise
    return data or None


def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    end = time.monotonic() + 3
    while time.monotonic() < end and read_some(fd, 0.2) is not None:
        pass
    os.close(fd)
    done, _ = os.waitpid(pid, os.WNOHANG)
    if done == 0:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)


def wait_for(fd, marker, timeout=10.0, vt=None):
    """Reads until marker has arrived; gives the byte count read."""
    seen, tail, end = 0, b"", time.monotonic() + timeout
    while True:
        chunk = read_some(fd, end - time.monotonic())
        if chunk is None:
            raise RuntimeError("program ended before %r" % marker)
        if chunk == b"":
            raise RuntimeError("no %r within %.0f s" % (marker, timeout))
        seen += len(chunk)
        if vt:
            vt.feed(chunk)
        tail = (tail + chunk)[-(len(marker) + 65536):]
        if marker in tail:
            return seen


def quiet(fd, ms=200):
    while read_some(fd, ms / 1000) not in (b"", None):
        pass


def ms(seconds):
    return seconds * 1000.0


# --- a: start to the first complete screen ---------------------------------

def start_time(argv, marker):
    t0 = time.perf_counter()
    pid, fd = spawn(argv)
    if marker:
        wait_for(fd, marker)
    else:
        while read_some(fd, 5.0) is not None:
            pass
    t1 = time.perf_counter()
    stop(pid, fd)
    return t1 - t0


def figure_a(prog_path, true_path, starts):
    """Start to the first complete screen against starting `true`."""
    prog, ref = [], []
    for _ in range(starts):
        prog.append(start_time([prog_path], b"PRESS ANY KEY TO CONTINUE"))
        ref.append(start_time([true_path], None))
    mp, mr = statistics.median(prog), statistics.median(ref)
    print("a  start to first complete screen: median %.2f ms (min %.2f) against `true` %.2f ms (min %.2f),"
          " %d starts each" % (ms(mp), ms(min(prog)), ms(mr), ms(min(ref)), starts))
    print("   ratio %.2f" % (mp / mr))


# --- b: bytes against changed cells over a scripted session ------------------

LEFT, HOME, END, DEL = "\x1b[D", "\x1b[H", "\x1b[F", "\x1b[3~"


def typed(text):
    return list(text)


SESSION = (
    ["x", "x"]                                            # notice and title screens
    + typed("37") + ["\b"] + typed("6\r")                 # height, with a correction
    + typed("24\r") + typed("12\r")
    + typed("Y\r") + typed("95\r80\r\r500\r")             # all faces free; the temperatures
    + typed("N\r")                                        # fan packages, then an air conditioner
    + typed("H\rU\r")                                     # heater
    + typed("R\rN\rT\rS\r\r")                             # redo: top and one side covered
    + typed("90\r100\r\r1300") + [HOME, DEL, END] + typed("\r")
    + typed("Y\r") + typed("x\rM\r")                      # heat exchangers, a wrong answer, menu
    + typed("S\r") + ["x"]                                # start over
    + typed("48\r36\r16\rY\r80\r97\r\r200\rN\r")
    + typed("Q\r")
)


def settle(fd, vt, first_timeout=1.0, quiet_ms=30):
    """Reads the answer to one key: up to first_timeout for it to start,
    then until quiet_ms pass without output. Gives (bytes, ended)."""
    got, start = 0, time.monotonic()
    while True:
        wait = quiet_ms / 1000 if got else first_timeout - (time.monotonic() - start)
        chunk = read_some(fd, wait)
        if chunk is None:
            return got, True
        if chunk == b"":
            return got, False
        got += len(chunk)
        vt.feed(chunk)


def figure_b(prog_path):
    """Bytes written against cells changed over a scripted session."""
    vt = Vt(ROWS, COLS)
    pid, fd = spawn([prog_path])
    total, changed, screens, ended = 0, 0, 0, False
    before = vt.looks()
    marks = {}

    def step():
        nonlocal total, changed, screens, before, ended
        n, ended = settle(fd, vt)
        total += n
        now = vt.looks()
        changed += sum(1 for x, y in zip(before, now) if x != y)
        screens += 1
        before = now

    step()
    for i, key in enumerate(SESSION):
        if ended:
            raise RuntimeError("program ended early, before key %d" % i)
        os.write(fd, key.encode())
        step()
        if i == len(SESSION) - 3:  # the last result screen, before Q
            marks["fan"] = vt.text(17)
        if key == "\r" and "QX-5303-LC" in vt.text(14):
            marks["ac"] = True
    while not ended:
        n, ended = settle(fd, vt, first_timeout=3.0)
        total += n
    os.close(fd)
    os.waitpid(pid, 0)
    if not marks.get("ac") or "FP-7200-RS" not in marks.get("fan", ""):
        raise RuntimeError("the session did not reach its result screens; check the VT parser")
    if vt.unknown:
        print("   note: sequences the parser does not know: %s" % vt.unknown)
    print("b  whole scripted session (%d keys, %d screens): %d bytes written, %d cells changed"
          % (len(SESSION), screens, total, changed))
    print("   ratio %.2f bytes per changed cell" % (total / changed))


# --- c: CPU while waiting -----------------------------------------------------

def cpu_and_wakeups(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime
    switches = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return ticks / os.sysconf("SC_CLK_TCK"), switches


def figure_c(prog_path, cat_path, seconds=10.0):
    """CPU time and wake-ups while waiting, against `cat` waiting."""
    notice = spawn([prog_path])
    prompt = spawn([prog_path])
    ref = spawn([cat_path])
    wait_for(notice[1], b"PRESS ANY KEY TO CONTINUE")
    wait_for(prompt[1], b"PRESS ANY KEY TO CONTINUE")
    os.write(prompt[1], b"xx")
    wait_for(prompt[1], b"HEIGHT =")
    for _, fd in (notice, prompt, ref):
        quiet(fd, 300)
    procs = [("notice screen (key wait)", notice), ("HEIGHT prompt (line editor)", prompt), ("`cat`", ref)]
    before = [cpu_and_wakeups(pid) for _, (pid, _) in procs]
    t0 = time.monotonic()
    output = 0
    fds = [fd for _, (_, fd) in procs]
    while (left := seconds - (time.monotonic() - t0)) > 0:
        r, _, _ = select.select(fds, [], [], left)
        for fd in r:
            output += len(os.read(fd, 65536))
    wall = time.monotonic() - t0
    after = [cpu_and_wakeups(pid) for _, (pid, _) in procs]
    print("c  waiting %.1f s (CPU from utime+stime, wake-ups from context switches):" % wall)
    for (name, _), (c0, w0), (c1, w1) in zip(procs, before, after):
        print("   %-28s %6.1f ms CPU (%.3f%% of the wait), %d wake-ups" % (
            name, ms(c1 - c0), 100 * (c1 - c0) / wall, w1 - w0))
    print("   output while waiting: %d bytes" % output)
    for _, (pid, fd) in procs:
        stop(pid, fd)


# --- d: memory after many redo cycles ----------------------------------------

FIRST_CASE = b"xx" + b"36\r24\r12\r" + b"Y\r95\r80\r\r500\rN\r"
REDO = b"R\rY\r95\r80\r\r500\rN\r"
HEATER = b"H\r"  # the insulation question: where both runs are measured


def memory(pid):
    out = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmRSS", "VmHWM"):
                out[key] = int(line.split()[1])
    return out


def type_ahead(runs):
    """Feeds each run its whole input as fast as the pseudo-terminal takes it,
    draining output, until each has shown the heater question."""
    state = {}
    for pid, fd, data in runs:
        os.set_blocking(fd, False)
        state[fd] = {"pid": pid, "data": data, "sent": 0, "tail": b"", "done": None}
    t0 = time.monotonic()
    while any(s["done"] is None for s in state.values()):
        want_write = [fd for fd, s in state.items() if s["sent"] < len(s["data"])]
        r, w, _ = select.select(list(state), want_write, [], 30)
        if not r and not w:
            raise RuntimeError("type-ahead stalled")
        for fd in w:
            s = state[fd]
            try:
                s["sent"] += os.write(fd, s["data"][s["sent"]:s["sent"] + 4096])
            except BlockingIOError:
                pass
        for fd in r:
            s = state[fd]
            try:
                chunk = os.read(fd, 65536)
            except BlockingIOError:
                continue
            except OSError:
                chunk = b""
            if not chunk:
                raise RuntimeError("program ended during type-ahead")
            s["tail"] = (s["tail"] + chunk)[-256:]
            if s["done"] is None and s["sent"] == len(s["data"]) and b"UNINSULATED" in s["tail"]:
                s["done"] = time.monotonic() - t0
    return [state[fd]["done"] for _, fd, _ in runs]


def paced(fd, cycles, chunk_cycles=25):
    """The input in steps of a few cycles, each sent once the program has
    answered the one before (its output has gone quiet): nothing waits."""
    os.write(fd, FIRST_CASE)
    quiet(fd, 50)
    t0 = time.monotonic()
    for i in range(0, cycles, chunk_cycles):
        os.write(fd, REDO * min(chunk_cycles, cycles - i))
        if read_some(fd, 5.0) in (b"", None):
            raise RuntimeError("paced run: no answer")
        quiet(fd, 30)
    os.write(fd, HEATER)
    wait_for(fd, b"UNINSULATED")
    return time.monotonic() - t0


def figure_d(prog_path, cycles):
    """Memory after many redo cycles against after one."""
    runs = {k: spawn([prog_path]) for k in ("fast1", "fastN", "paced1", "pacedN")}
    # Typing starts once the first screen is up: keys typed before the
    # program has taken the terminal would meet the cooked line discipline.
    for _, fd in runs.values():
        wait_for(fd, b"PRESS ANY KEY TO CONTINUE")
    took = {}

    def pace(name, cycles):
        took[name] = paced(runs[name][1], cycles)

    pacers = [threading.Thread(target=pace, args=a) for a in (("paced1", 1), ("pacedN", cycles))]
    for t in pacers:
        t.start()
    took["fast1"], took["fastN"] = type_ahead([
        (runs["fast1"][0], runs["fast1"][1], FIRST_CASE + REDO + HEATER),
        (runs["fastN"][0], runs["fastN"][1], FIRST_CASE + REDO * cycles + HEATER)])
    for t in pacers:
        t.join()
    if "paced1" not in took or "pacedN" not in took:
        raise RuntimeError("a paced run failed")
    for name in ("fast1", "fastN"):
        os.set_blocking(runs[name][1], True)
    for _, fd in runs.values():
        quiet(fd, 300)
    mem = {k: memory(pid) for k, (pid, _) in runs.items()}
    print("d  memory at the heater question, after %d redo cycles against after 1:" % cycles)
    for label, one, many in (("typed ahead at once", "fast1", "fastN"),
                             ("typed in 25-cycle steps", "paced1", "pacedN")):
        a, b = mem[one], mem[many]
        print("   %-24s VmHWM %d kB against %d kB, ratio %.3f; VmRSS ratio %.3f (%.1f s, %.0f cycles/s)" % (
            label, b["VmHWM"], a["VmHWM"], b["VmHWM"] / a["VmHWM"], b["VmRSS"] / a["VmRSS"],
            took[many], cycles / took[many]))
    for pid, fd in runs.values():
        stop(pid, fd)


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        m = re.search(r"project\(corv00 VERSION ([0-9.]+)", f.read())
    return m.group(1) if m else "unknown"


def build_release():
    """build-release/corv00, configured and built as a plain Release build."""
    build = os.path.join(ROOT, "build-release")
    for argv in (["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                 ["ninja", "-C", build, "corv00"]):
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "corv00")


def whole_number(name, default):
    text = os.environ.get(name, str(default))
    if not text.isdigit() or int(text) < 1:
        raise ValueError("%s must be a whole number above 0, not %r" % (name, text))
    return int(text)


def main(argv):
    parser = argparse.ArgumentParser(prog=NAME, description="Measures the README's release figures.")
    parser.add_argument("program", nargs="?", help="the program to measure (default: build-release/corv00)")
    parser.add_argument("--only", default="abcd", help="the figures to measure, e.g. --only ab (default: abcd)")
    parser.add_argument("--version", action="version", version="%s (corv00 %s)" % (NAME, project_version()))
    args = parser.parse_args(argv)
    if not args.only or set(args.only) - set("abcd"):
        parser.error("--only takes letters from abcd, not %r" % args.only)
    try:
        starts = whole_number("FIGURES_STARTS", 200)
        cycles = whole_number("FIGURES_CYCLES", 10000)
    except ValueError as e:
        parser.error(str(e))
    true_path, cat_path = shutil.which("true"), shutil.which("cat")
    if not true_path or not cat_path:
        print("%s: `true` and `cat` are needed as references" % NAME, file=sys.stderr)
        return 2
    prog = args.program or build_release()
    if not (os.path.isfile(prog) and os.access(prog, os.X_OK)):
        print("%s: no program at %s" % (NAME, prog), file=sys.stderr)
        return 2
    prog = os.path.abspath(prog)

    print("corv00 release figures, %s, %d CPUs (nproc), %s" % (
        time.strftime("%Y-%m-%d"), len(os.sched_getaffinity(0)), os.uname().machine))
    print("program: %s" % prog, flush=True)
    figures = {
        "a": lambda: figure_a(prog, true_path, starts),
        "b": lambda: figure_b(prog),
        "c": lambda: figure_c(prog, cat_path),
        "d": lambda: figure_d(prog, cycles),
    }
    try:
        for letter in "abcd":
            if letter in args.only:
                figures[letter]()
                sys.stdout.flush()
    except RuntimeError as e:
        print("%s: %s" % (NAME, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
