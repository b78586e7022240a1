#!/usr/bin/env python3
"""A second real terminal: the program runs in tmux, keys go in with
send-keys, and the screen comes back with capture-pane, text and colours,
at the end of every stage. capture-pane leaves out erased cells, so at the
menu the backgrounds are read as well from a client attached to the pane. The same sessions run under several TERM values
and on an 80x24 terminal, which shows rows 1 to 24 of the screen, or rows 2
to 25 while row 25 holds something and row 1 is blank.

    tmux_e2e_test.py CORV00_BINARY

Exits 77 (a skip for ctest) when tmux is not installed.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import ERASED, Vt, parse_capture  # noqa: E402

SKIP = 77
TIMEOUT = 20.0  # seconds a stage may take to show, sanitizer builds included

class Pane:
    """One program run in a tmux server of its own (a private socket)."""

    def __init__(self, binary, term, rows=25, lang="C.UTF-8"):
        self.rows = rows
        self.dir = tempfile.mkdtemp(prefix="corv-tmux-")
        self.socket = os.path.join(self.dir, "socket")
        # The shell records the terminal's settings around the run and its
        # exit status, writes nothing on the screen, and keeps the pane. The
        # file "after" appears whole, and last.
        d = shlex.quote(self.dir)
        script = (f"stty -g > {d}/before; env TERM={shlex.quote(term)} LANG={shlex.quote(lang)} "
                  f"{shlex.quote(binary)}; echo $? > {d}/status; stty -g > {d}/part; mv {d}/part {d}/after; "
                  "exec sleep 3600")
        env = {k: v for k, v in os.environ.items() if k != "TMUX" and not k.startswith("LC_")}
        self.env = env
        self.tmux("new-session", "-d", "-x", "80", "-y", str(rows), "-s", "main", "sh -c " + shlex.quote(script))

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args], env=self.env,
                              check=True, capture_output=True, text=True, timeout=30).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], env=self.env, capture_output=True, timeout=30)
        shutil.rmtree(self.dir, ignore_errors=True)

    def type(self, text):
        """Text with "\\r" for Enter; other keys by tmux name through key()."""
        for i, part in enumerate(text.split("\r")):
            if i:
                self.key("Enter")
            if part:
                self.tmux("send-keys", "-t", "main", "-l", part)

    def key(self, name):
        self.tmux("send-keys", "-t", "main", name)

    def screen(self):
        out = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "main")
        return parse_capture(out, self.rows, 80)

    def cursor(self):
        x, y, flag = self.tmux("display-message", "-p", "-t", "main",
                               "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(y) + 1, int(x) + 1, flag == "1"

    def file(self, name):
        try:
            with open(os.path.join(self.dir, name)) as f:
                return f.read().strip()
        except FileNotFoundError:
            return None


def dump(screen, cursor):
    lines = ["     " + "".join(str(c // 10 % 10) if c % 10 == 0 else " " for c in range(1, 81)),
             "     " + "".join(str(c % 10) for c in range(1, 81))]
    for r, row in enumerate(screen, 1):
        lines.append(f"{r:02d}  |" + "".join(c.ch for c in row) + "|")
    lines.append("cursor at row %d, column %d, %s" % (cursor[0], cursor[1], "shown" if cursor[2] else "hidden"))
    return "\n".join(lines)


# --- Expected screens: rows and columns of the program's 25-row screen -----

def line(row, col, fg, text):
    return ("line", row, col, fg, text)


def free(row, col, max_len, fg):
    return ("free", row, col, max_len, fg)


NOTICE = [
    line(2, 12, 12, "C O R V A N E   E N G I N E E R I N G   C O M P A N Y"),
    line(4, 25, 12, "     417 Birch Point"),
    line(5, 25, 12, "  Tarne, Norlandia 00000"),
    line(7, 28, 9, "V E N T I Q U A R D"),
    line(8, 19, 9, "Enclosure Climate Equipment Sizing Guide"),
    free(10, 18, 63, 14),
    free(13, 2, 79, 15),
    line(14, 7, 15, "our customers as an aid in the selection and use of our products."),
    line(16, 6, 15, "Corvane Engineering offers no guarantee or warranty as to the specific "),
    line(17, 6, 15, "applicability of this program as actual conditions may vary and methods "),
    line(18, 16, 15, "of use of our product are beyond our control."),
    line(23, 24, 15, "PRESS ANY KEY TO CONTINUE"),
]

TITLE = [
    line(2, 12, 12, "C O R V A N E    E N G I N E E R I N G    C O M P A N Y"),
    line(4, 25, 12, "     417 Birch Point"),
    line(5, 25, 12, "  Tarne, Norlandia 00000"),
    line(7, 28, 9, "V E N T I Q U A R D "),
    line(8, 19, 9, "Enclosure Climate Equipment Sizing Guide"),
    line(10, 30, 15, " Version 1.03"),
    line(13, 1, 15, "This program will help select air conditioners, heat exchangers, fan packages,  "),
    line(14, 1, 15, "  and electric heaters for use in electrical enclosures, in order to provide a  "),
    line(15, 1, 15, "                     temperature controlled environment."),
    line(18, 23, 15, "For more information contact:"),
    line(19, 55, 14, "  CORVANE ENGINEERING  "),
    line(20, 55, 14, "    417 Birch Point      "),
    line(21, 55, 14, "    Tarne, NL 00000  "),
    line(22, 55, 14, "    (000) 555-0100"),
    line(23, 24, 15, "Press any key to continue"),
]

HEADING = [
    line(2, 10, 12, "CORVANE ENGINEERING -"),
    line(2, 32, 9, "ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"),
]

HEIGHT_ENTRY = HEADING + [
    line(13, 1, 15, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES."),
    line(13, 51, 15, "HEIGHT = "),
]

SIZE_LINES = [
    line(4, 4, 15, "ENCLOSURE SIZE IS 36 x 24 x 12"),
    line(4, 45, 15, "TOTAL SURFACE AREA = 22 [sq. ft.]"),
]

MENU = HEADING + SIZE_LINES + [
    line(6, 10, 15, "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 22 [sq. ft.]"),
    line(8, 1, 15, "AMBIENT TEMPERATURE    = 95 [F]"),
    line(8, 45, 15, "CALCULATED ENCLOSURE TEMP."),
    line(9, 1, 15, "DESIRED ENCLOSURE TEMP.= 200 [F]"),
    line(9, 56, 15, "IS"),
    line(10, 1, 15, "HEAT DISSIPATED        = 100 [WATTS]"),
    line(10, 55, 15, "113 [F]"),
    line(11, 1, 15, "-" * 80),
    line(20, 1, 15, "CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE"),
    line(21, 14, 15, "S - START OVER     Q - RETURN TO DOS (QUIT)"),
    line(22, 20, 15, "PRESS PRINT SCREEN FOR HARD COPY"),
    line(23, 1, 15, "?"),
]

LABELS = "".join(f"{k}" + " " * (7 if k < 10 else 6) for k in range(1, 11))


def mismatches(screen, expected, top=1):
    """Differences between the terminal and the expected screen, where
    terminal row t shows screen row t + top - 1. Cells no line covers must
    be blanks on black."""
    rows = len(screen)
    want = {}
    errors = []
    for item in expected:
        if item[0] == "line":
            _, row, col, fg, text = item
            for i, ch in enumerate(text):
                want[(row, col + i)] = (ch, fg, False)
        else:
            _, row, col, max_len, fg = item
            t = row - top + 1
            if not 1 <= t <= rows:
                continue
            cells = screen[t - 1]
            last = col
            for c in range(col, 81):
                if cells[c - 1].ch != " ":
                    last = c
            if last - col + 1 > max_len:
                errors.append(f"free line on row {row} is longer than {max_len}")
            for c in range(col, last + 1):
                want[(row, c)] = (None, fg, c == col)
    for t in range(1, rows + 1):
        row = t + top - 1
        for c in range(1, 81):
            cell = screen[t - 1][c - 1]
            w = want.get((row, c))
            why = None
            if w is None:
                if cell.ch != " ":
                    why = f'expected a blank, found "{cell.ch}"'
                elif cell.bg not in (0, ERASED):
                    why = f"blank on background {cell.bg}"
            else:
                ch, fg, free_first = w
                if ch is not None and cell.ch != ch:
                    why = f'expected "{ch}", found "{cell.ch}"'
                elif free_first and cell.ch == " ":
                    why = "free line does not start here"
                elif cell.ch != " " and cell.fg != fg:
                    why = f"foreground {cell.fg}, expected {fg}"
                elif cell.bg != 0 and not (cell.ch == " " and cell.bg == ERASED):
                    why = f"background {cell.bg}, expected 0"
                elif cell.blink:
                    why = "blinking"
            if why:
                errors.append(f"screen row {row} (terminal row {t}), column {c}: {why}")
    return errors


def painted_backgrounds(pane):
    """The background tmux paints in every cell, read from what a client
    attached on a pseudo-terminal receives: capture-pane does not show erased
    cells, the client's screen does. The client has a row more for the
    status line, so the pane keeps its size. Rows of backgrounds as PC
    palette numbers, "default" for the terminal's default."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", pane.rows + 1, 80, 0, 0))
            env = dict(pane.env, TERM="xterm-256color")
            os.execvpe("tmux", ["tmux", "-S", pane.socket, "-f", "/dev/null", "attach", "-t", "main"], env)
        finally:
            os._exit(127)
    data = b""
    deadline = time.monotonic() + TIMEOUT
    quiet_since = time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - quiet_since < 0.5:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            quiet_since = time.monotonic()
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    vt = Vt(pane.rows + 1, 80)
    vt.feed(data)
    # Unknown SGR codes place nothing and leave the background, except
    # reverse video; the client starts on a blank alternate screen, which
    # tmux then paints whole. Anything else could misplace cells.
    misread = [k for k in vt.unknown
               if k != "CSI ?1049h" and not (k.startswith("SGR ") and k != "SGR 7")]
    if misread:
        raise Failure("client repaint: sequences this test does not read: %s" % ", ".join(misread))
    return [[cell[2] for cell in row] for row in vt.cells[:pane.rows]]


def expect_painted_black(pane, what):
    """Every cell of the pane is painted on black: erased blanks included."""
    bgs = painted_backgrounds(pane)
    wrong = [(r + 1, c + 1, bg) for r, row in enumerate(bgs) for c, bg in enumerate(row) if bg != 0]
    if wrong:
        raise Failure(f"{what}: cells tmux paints on another background than black (row, column, PC bg): "
                      f"{wrong[:10]}, {len(wrong)} in all")


class Failure(Exception):
    pass


def expect(pane, what, expected, cursor=None, top=1):
    """Waits until the screen matches (and the cursor, as (row, col, shown)
    in screen rows); raises Failure with the screen when it never does."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        screen = pane.screen()
        cur = pane.cursor()
        errors = mismatches(screen, expected, top)
        if cursor is not None:
            want = (cursor[0] - top + 1, cursor[1], cursor[2])
            if cur != want:
                errors.append(f"cursor at {cur}, expected {want}")
        if not errors:
            return
        if time.monotonic() > deadline:
            raise Failure(f"{what}:\n  " + "\n  ".join(errors[:20]) + "\n" + dump(screen, cur))
        time.sleep(0.05)


def expect_ended(pane, what):
    """Exit status 0 and the terminal's settings as they were before."""
    deadline = time.monotonic() + TIMEOUT
    while pane.file("after") is None:
        if time.monotonic() > deadline:
            raise Failure(f"{what}: the program did not end\n" + dump(pane.screen(), pane.cursor()))
        time.sleep(0.05)
    if pane.file("status") != "0":
        raise Failure(f"{what}: exit status {pane.file('status')}")
    if pane.file("before") != pane.file("after"):
        raise Failure(f"{what}: terminal settings differ: {pane.file('before')} / {pane.file('after')}")


# --- Sessions ---------------------------------------------------------------

def full_case(binary, term):
    """Start-up screens, the enclosure, a case that needs no cooling, quit."""
    pane = Pane(binary, term)
    try:
        expect(pane, "notice screen", NOTICE)
        if pane.cursor()[2]:
            raise Failure("notice screen: the cursor is shown")
        pane.type("x")
        expect(pane, "title screen", TITLE)
        pane.type("x")
        expect(pane, "height entry", HEIGHT_ENTRY, (13, 60, True))
        pane.type("36\r24\r12\r")
        expect(pane, "surfaces question", surfaces_screen(), (16, 3, True))
        pane.type("y\r95\r200\r\r100\r")
        expect(pane, "menu", MENU, (23, 3, True))
        expect_painted_black(pane, "menu")
        pane.type("q\r")
        expect(pane, "after quit", [], (1, 1, True))
        expect_ended(pane, "quit")
    finally:
        pane.close()


def surfaces_screen():
    # The surfaces step blanks the work rows before it asks.
    return HEADING + SIZE_LINES + [
        line(14, 1, 15, "ARE ALL SIDES OF ENCLOSURE FREE TO DISSIPATE HEAT (Y/N)?"),
        line(15, 2, 15, "(IF ANY SIDE, TOP AND/OR BOTTOM IS BLOCKED ENTER 'N')"),
        line(16, 1, 15, "?"),
    ]


def overflow_report(binary, term):
    """1000 x 1000 x 1000: a total area beyond 32767 square feet ends the run
    with the fault report below the depth entry; a key then ends it."""
    pane = Pane(binary, term)
    try:
        expect(pane, "notice screen", NOTICE)
        pane.type("x")
        expect(pane, "title screen", TITLE)
        pane.type("x")
        expect(pane, "height entry", HEIGHT_ENTRY, (13, 60, True))
        pane.type("1000\r1000\r1000\r")
        # Plain output keeps the colours of the cells it writes over.
        stopped = HEIGHT_ENTRY + [
            line(13, 60, 15, "1000"),
            line(15, 1, 15, "ENTER ENCLOSURE WIDTH ('B' DIMENSION) IN INCHES.  WIDTH = 1000"),
            line(17, 1, 15, "ENTER ENCLOSURE DEPTH ('C' DIMENSION) IN INCHES.  DEPTH = 1000"),
            line(19, 1, 15, "Overflow in module CORV00   at address "),
            free(19, 40, 9, 15),
            line(21, 1, 15, "Hit any key to return to system"),
        ]
        expect(pane, "overflow report", stopped, (21, 32, False))
        address = "".join(c.ch for c in pane.screen()[18][39:48])
        if not re.fullmatch(r"[0-9A-F]{4}:[0-9A-F]{4}", address):
            raise Failure(f'overflow report: address "{address}"')
        press_until_ended(pane)
        expect_ended(pane, "overflow report")
        # Giving the terminal back leaves the report standing; rows from 22
        # on may hold a key typed after the end.
        screen = pane.screen()
        errors = mismatches(screen[:21], stopped)
        if errors or not pane.cursor()[2]:
            raise Failure("after the overflow report:\n  " + "\n  ".join(errors[:20]) + "\n" +
                          dump(screen, pane.cursor()))
    finally:
        pane.close()


def press_until_ended(pane):
    """Keys until the run ends: the end-of-run wait throws away keys typed
    before its short pause."""
    deadline = time.monotonic() + TIMEOUT
    while pane.file("status") is None and time.monotonic() < deadline:
        pane.type("x")
        time.sleep(0.1)


def short_terminal(binary):
    """80x24: rows 1 to 24 of the screen, or 2 to 25 while the key-label line
    is on row 25 and row 1 is blank."""
    pane = Pane(binary, "xterm-256color", rows=24)
    try:
        expect(pane, "notice screen on 80x24", NOTICE)
        pane.type("x")
        expect(pane, "title screen on 80x24", TITLE)
        pane.type("x")
        expect(pane, "height entry on 80x24", HEIGHT_ENTRY, (13, 60, True))
        pane.type("12")
        pane.key("C-t")
        labels = [line(25, 1, 15, LABELS.rstrip())]
        typed = [line(13, 60, 15, "12")]
        expect(pane, "key labels on 80x24: rows 2 to 25", HEIGHT_ENTRY + typed + labels, (13, 62, True), top=2)
        pane.key("C-t")
        expect(pane, "key labels off on 80x24: rows 1 to 24", HEIGHT_ENTRY + typed, (13, 62, True))
        pane.key("C-c")
        broken = [line(13, 60, 15, "12*Break*"), line(14, 1, 15, "Hit any key to return to system")]
        expect(pane, "break on 80x24", HEIGHT_ENTRY + broken)
        press_until_ended(pane)
        expect_ended(pane, "break on 80x24")
    finally:
        pane.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed (scripts/deps.sh installs it)")
        return SKIP
    binary = os.path.abspath(sys.argv[1])
    sessions = [(f"full case, TERM={t}", lambda t=t: full_case(binary, t))
                for t in ("xterm-256color", "screen-256color", "tmux-256color", "linux")]
    sessions.append(("overflow report, TERM=screen-256color", lambda: overflow_report(binary, "screen-256color")))
    sessions.append(("80x24 terminal", lambda: short_terminal(binary)))
    passed = failed = 0
    for name, run in sessions:
        try:
            run()
            print(f"ok: {name}")
            passed += 1
        except Failure as e:
            print(f"FAIL: {name}: {e}")
            failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
