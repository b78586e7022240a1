#!/usr/bin/env bash
# Release figures for the README. Each figure is a ratio measured side by side
# in one run, the program against a reference taken under the same conditions:
#
#   a  start to the first complete screen (the notice screen's last text has
#      arrived through a pseudo-terminal) against starting `true` the same way
#   b  bytes written for a whole scripted session against the cells that
#      session changes on the screen (successive screens, one per key, read
#      back through a small VT parser)
#   c  CPU time and wake-ups while the program waits ten seconds at the notice
#      screen and at a prompt, against `cat` waiting on a pseudo-terminal
#   d  memory (VmHWM, VmRSS) after 10,000 redo cycles against after one, read
#      at the same prompt; the cycles typed ahead into the pseudo-terminal at
#      once, and again in steps of 25 cycles, each sent when the one before
#      is done, which tells growth per cycle from keys waiting to be read
#
#   bench/release_figures.sh [PROGRAM]   builds build-release/corv00 when no
#                                        PROGRAM is given
#   FIGURES_STARTS=200                   start-ups timed per side in (a)
#   FIGURES_CYCLES=10000                 redo cycles in (d)
#
# Needs python3 (standard library only) and Linux /proc. Not part of the
# test run: it takes about a minute and its figures depend on the machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prog="${1:-}"
if [ -z "$prog" ]; then
  build="$root/build-release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$build" corv00 >/dev/null
  prog="$build/corv00"
fi
[ -x "$prog" ] || { echo "release_figures: no program at $prog" >&2; exit 2; }

exec python3 -u - "$prog" "$(command -v true)" "$(command -v cat)" <<'PYTHON'
import codecs, errno, fcntl, os, pty, select, signal, statistics, struct, sys, termios, threading, time

PROG, TRUE, CAT = sys.argv[1:4]
STARTS = int(os.environ.get("FIGURES_STARTS", "200"))
CYCLES = int(os.environ.get("FIGURES_CYCLES", "10000"))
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


class Vt:
    """Just enough of a VT100/xterm screen for the renderer's output: text
    with pending wrap and scrolling, CUP, relative moves, erase, SGR colours
    and blink. Sequences it does not know are counted, not guessed at."""

    BLANK = (" ", None, None, False)

    def __init__(self):
        self.cells = [[self.BLANK] * COLS for _ in range(ROWS)]
        self.r = self.c = 0
        self.wrap = False
        self.fg = self.bg = None
        self.blink = False
        self.state, self.seq = "ground", ""
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.unknown = {}

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self.char(ch)

    def note(self, what):
        self.unknown[what] = self.unknown.get(what, 0) + 1

    def char(self, ch):
        if self.state == "esc":
            self.state = "ground"
            if ch == "[":
                self.state, self.seq = "csi", ""
            else:
                self.note("ESC " + ch)
            return
        if self.state == "csi":
            if "\x40" <= ch <= "\x7e":
                self.state = "ground"
                self.csi(self.seq, ch)
            else:
                self.seq += ch
            return
        if ch == "\x1b":
            self.state = "esc"
        elif ch == "\r":
            self.c, self.wrap = 0, False
        elif ch == "\n":
            self.line_feed()
        elif ch == "\b":
            self.c, self.wrap = max(0, self.c - 1), False
        elif ch == "\a":
            pass
        elif ch < " " or ch == "\x7f":
            self.note("C0 %02x" % ord(ch))
        else:
            if self.wrap:
                self.c, self.wrap = 0, False
                self.line_feed()
            self.cells[self.r][self.c] = (ch, self.fg, self.bg, self.blink)
            if self.c == COLS - 1:
                self.wrap = True
            else:
                self.c += 1

    def line_feed(self):
        if self.r == ROWS - 1:
            self.cells.pop(0)
            self.cells.append([(" ", None, self.bg, False)] * COLS)
        else:
            self.r += 1

    def csi(self, seq, final):
        private = seq.startswith("?")
        body = seq.lstrip("?")
        inter = body.endswith(" ")
        body = body.rstrip(" ")
        try:
            args = [int(p) if p else 0 for p in body.split(";")] if body else []
        except ValueError:
            self.note("CSI %s%s" % (seq, final))
            return
        n = max(1, args[0]) if args else 1
        if private or inter:
            if (private and final in "hl" and args == [25]) or (inter and final == "q") or \
               (private and final == "c"):
                return  # cursor visibility and shape: no cell changes
            self.note("CSI %s%s" % (seq, final))
            return
        self.wrap = False
        if final in "Hf":
            row = max(1, args[0]) if len(args) > 0 and args[0] else 1
            col = max(1, args[1]) if len(args) > 1 and args[1] else 1
            self.r, self.c = min(row, ROWS) - 1, min(col, COLS) - 1
        elif final == "A":
            self.r = max(0, self.r - n)
        elif final == "B":
            self.r = min(ROWS - 1, self.r + n)
        elif final == "C":
            self.c = min(COLS - 1, self.c + n)
        elif final == "D":
            self.c = max(0, self.c - n)
        elif final == "J" and args[:1] in ([2], [3]):
            self.cells = [[(" ", None, self.bg, False)] * COLS for _ in range(ROWS)]
        elif final == "J" and args[:1] in ([], [0], [1]):
            here = (self.r, self.c)
            for r in range(ROWS):
                for c in range(COLS):
                    if ((r, c) >= here) if not args or args[0] == 0 else ((r, c) <= here):
                        self.cells[r][c] = (" ", None, self.bg, False)
        elif final == "X":
            for i in range(self.c, min(COLS, self.c + n)):
                self.cells[self.r][i] = (" ", None, self.bg, False)
        elif final == "K":
            mode = args[0] if args else 0
            lo, hi = {0: (self.c, COLS), 1: (0, self.c + 1), 2: (0, COLS)}.get(mode, (0, 0))
            for i in range(lo, hi):
                self.cells[self.r][i] = (" ", None, self.bg, False)
        elif final == "m":
            self.sgr(args or [0])
        else:
            self.note("CSI %s%s" % (seq, final))

    def sgr(self, args):
        for a in args:
            if a == 0:
                self.fg = self.bg = None
                self.blink = False
            elif a == 5:
                self.blink = True
            elif a == 25:
                self.blink = False
            elif 30 <= a <= 37 or 90 <= a <= 97:
                self.fg = a
            elif a == 39:
                self.fg = None
            elif 40 <= a <= 47 or 100 <= a <= 107:
                self.bg = a
            elif a == 49:
                self.bg = None
            else:
                self.note("SGR %d" % a)

    def looks(self):
        """What each cell shows. A blank shows only its background, and the
        terminal's default colours count as light grey on black."""
        out = []
        for row in self.cells:
            for ch, fg, bg, blink in row:
                bg = 40 if bg is None else bg
                if ch in (" ", "\xa0"):
                    out.append((" ", bg))
                else:
                    out.append((ch, 37 if fg is None else fg, bg, blink))
        return out

    def text(self, row):
        return "".join(c[0] for c in self.cells[row - 1])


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


def figure_a():
    prog, ref = [], []
    for _ in range(STARTS):
        prog.append(start_time([PROG], b"PRESS ANY KEY TO CONTINUE"))
        ref.append(start_time([TRUE], None))
    mp, mr = statistics.median(prog), statistics.median(ref)
    print("a  start to first complete screen: median %.2f ms (min %.2f) against `true` %.2f ms (min %.2f),"
          " %d starts each" % (ms(mp), ms(min(prog)), ms(mr), ms(min(ref)), STARTS))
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


def figure_b():
    vt = Vt()
    pid, fd = spawn([PROG])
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


def figure_c(seconds=10.0):
    notice = spawn([PROG])
    prompt = spawn([PROG])
    ref = spawn([CAT])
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


def figure_d():
    runs = {k: spawn([PROG]) for k in ("fast1", "fastN", "paced1", "pacedN")}
    # Typing starts once the first screen is up: keys typed before the
    # program has taken the terminal would meet the cooked line discipline.
    for _, fd in runs.values():
        wait_for(fd, b"PRESS ANY KEY TO CONTINUE")
    took = {}

    def pace(name, cycles):
        took[name] = paced(runs[name][1], cycles)

    pacers = [threading.Thread(target=pace, args=a) for a in (("paced1", 1), ("pacedN", CYCLES))]
    for t in pacers:
        t.start()
    took["fast1"], took["fastN"] = type_ahead([
        (runs["fast1"][0], runs["fast1"][1], FIRST_CASE + REDO + HEATER),
        (runs["fastN"][0], runs["fastN"][1], FIRST_CASE + REDO * CYCLES + HEATER)])
    for t in pacers:
        t.join()
    if "paced1" not in took or "pacedN" not in took:
        raise RuntimeError("a paced run failed")
    for name in ("fast1", "fastN"):
        os.set_blocking(runs[name][1], True)
    for _, fd in runs.values():
        quiet(fd, 300)
    mem = {k: memory(pid) for k, (pid, _) in runs.items()}
    print("d  memory at the heater question, after %d redo cycles against after 1:" % CYCLES)
    for label, one, many in (("typed ahead at once", "fast1", "fastN"),
                             ("typed in 25-cycle steps", "paced1", "pacedN")):
        a, b = mem[one], mem[many]
        print("   %-24s VmHWM %d kB against %d kB, ratio %.3f; VmRSS ratio %.3f (%.1f s, %.0f cycles/s)" % (
            label, b["VmHWM"], a["VmHWM"], b["VmHWM"] / a["VmHWM"], b["VmRSS"] / a["VmRSS"],
            took[many], CYCLES / took[many]))
    for pid, fd in runs.values():
        stop(pid, fd)


print("corv00 release figures, %s, %d CPUs (nproc), %s" % (
    time.strftime("%Y-%m-%d"), len(os.sched_getaffinity(0)), os.uname().machine))
print("program: %s" % PROG)
figure_a()
figure_b()
figure_c()
figure_d()
PYTHON
