"""Reading a terminal's screen back as cells: the character, the foreground
and background as PC palette numbers (or "default"), and blink.

Two sources share the colour rules here: the text and SGR codes that tmux's
capture-pane gives (parse_capture, for tests/app/tmux_e2e_test.py), and a
terminal's raw input (Vt): the program's output on a pseudo-terminal, for
bench/release_figures.py, and what tmux paints to an attached client, for
tests/app/tmux_e2e_test.py. Standard library only.
"""
import codecs
import re

# ANSI colour index -> PC palette number (red/blue and brown/cyan swap).
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def pc_from_ansi(n):
    return PC_OF_ANSI[n & 7] + (n & 8) if 0 <= n <= 15 else "other"


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink")

    def __init__(self, ch, fg, bg, blink):
        self.ch, self.fg, self.bg, self.blink = ch, fg, bg, blink


def new_pen():
    return {"fg": "default", "bg": "default", "blink": False}


def apply_sgr(pen, codes):
    """Applies SGR codes (a list of numbers) to the pen; gives the codes it
    does not know, which change nothing."""
    unknown = []
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            pen.update(new_pen())
        elif c in (5, 6):
            pen["blink"] = True
        elif c == 25:
            pen["blink"] = False
        elif 30 <= c <= 37:
            pen["fg"] = pc_from_ansi(c - 30)
        elif 90 <= c <= 97:
            pen["fg"] = pc_from_ansi(c - 90 + 8)
        elif c == 39:
            pen["fg"] = "default"
        elif 40 <= c <= 47:
            pen["bg"] = pc_from_ansi(c - 40)
        elif 100 <= c <= 107:
            pen["bg"] = pc_from_ansi(c - 100 + 8)
        elif c == 49:
            pen["bg"] = "default"
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            pen["fg" if c == 38 else "bg"] = pc_from_ansi(codes[i + 2])
            i += 2
        else:
            unknown.append(c)
        i += 1
    return unknown


def sgr_codes(params):
    """The numbers of an SGR parameter text ("1;38;5;12", "" for a reset)."""
    return [int(p) if p.isdigit() else 0 for p in re.split("[;:]", params)] if params else [0]


SGR = re.compile(r"\x1b\[([0-9;:]*)m")

# The background of cells that capture-pane does not show (tmux keeps it and
# repaints them in it).
ERASED = "erased"


def parse_capture(text, rows, cols):
    """capture-pane -p -e -N output as rows of cells. The pen carries on from
    one line to the next, as tmux writes it."""
    pen = new_pen()
    screen = []

    def cell(c):
        return Cell(c, pen["fg"], pen["bg"], pen["blink"])

    for line in text.split("\n")[:rows]:
        cells = []
        pos = 0
        for m in SGR.finditer(line):
            cells += [cell(c) for c in line[pos:m.start()]]
            pos = m.end()
            apply_sgr(pen, sgr_codes(m.group(1)))
        cells += [cell(c) for c in line[pos:]]
        cells = cells[:cols]
        # capture-pane leaves out the erased cells at a line's end, whatever
        # background the erase gave them: those count as erased blanks.
        cells += [Cell(" ", pen["fg"], ERASED, False) for _ in range(cols - len(cells))]
        screen.append(cells)
    while len(screen) < rows:
        screen.append([Cell(" ", "default", ERASED, False) for _ in range(cols)])
    return screen


# CSI text before the final byte: a private marker, numbers, intermediates.
CSI_PARTS = re.compile(r"([<=>?]?)([0-9;:]*)([ -/]*)")

# Private modes that change no cell: cursor keys, cursor blink and
# visibility, mouse and focus reports, bracketed paste.
MODES_WITHOUT_CELLS = {1, 12, 25, 1000, 1002, 1003, 1004, 1005, 1006, 2004}


class Vt:
    """Just enough of a VT100/xterm screen for the renderer's output and for
    tmux's repaint of a client: text with pending wrap and scrolling, a
    scroll region, absolute and relative moves, erase, scrolling, SGR
    colours and blink; character set designations and strings (OSC, DCS,
    APC) are skipped. Sequences it does not know are counted in unknown,
    not guessed at."""

    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.pen = new_pen()
        self.cells = [self.blank_row() for _ in range(rows)]
        self.r = self.c = 0
        self.top, self.bottom = 0, rows - 1
        self.wrap = False
        self.state, self.seq = "ground", ""
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.unknown = {}

    def blank(self):
        """A blank as erase and scrolling leave it: in the current background."""
        return (" ", "default", self.pen["bg"], False)

    def blank_row(self):
        return [self.blank()] * self.cols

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
            elif ch == "D":  # IND: a line feed that never brings a CR
                self.wrap = False
                self.line_feed()
            elif ch == "M":  # RI: up a row, scrolling down from the top one
                self.wrap = False
                self.reverse_index()
            elif ch in "()":
                self.state = "charset"
            elif ch in "]P_":
                self.state = "string"
            elif ch not in "=>":  # keypad modes change no cell
                self.note("ESC " + ch)
            return
        if self.state == "charset":  # the set's name
            self.state = "ground"
            return
        if self.state == "string":  # up to BEL or ST (ESC \)
            if ch == "\a":
                self.state = "ground"
            elif ch == "\x1b":
                self.state = "string esc"
            return
        if self.state == "string esc":  # ST, or an escape that cuts the string short
            if ch == "\\":
                self.state = "ground"
            else:
                self.state = "esc"
                self.char(ch)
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
            self.cells[self.r][self.c] = (ch, self.pen["fg"], self.pen["bg"], self.pen["blink"])
            if self.c == self.cols - 1:
                self.wrap = True
            else:
                self.c += 1

    def line_feed(self):
        if self.r == self.bottom:
            self.scroll(1)
        elif self.r < self.rows - 1:
            self.r += 1

    def reverse_index(self):
        if self.r == self.top:
            self.scroll(-1)
        elif self.r > 0:
            self.r -= 1

    def scroll(self, n):
        """Scrolls the region up n rows (down for n < 0); the new rows are blank."""
        for _ in range(min(abs(n), self.bottom - self.top + 1)):
            if n > 0:
                del self.cells[self.top]
                self.cells.insert(self.bottom, self.blank_row())
            else:
                del self.cells[self.bottom]
                self.cells.insert(self.top, self.blank_row())

    def csi(self, seq, final):
        parts = CSI_PARTS.fullmatch(seq)
        if not parts:
            self.note("CSI %s%s" % (seq, final))
            return
        mark, body, inter = parts.groups()
        args = [int(p) if p.isdigit() else 0 for p in body.split(";")] if body else []
        n = max(1, args[0]) if args else 1
        if final in "cnt" or (final == "q" and (inter == " " or mark == ">")) or \
           (mark == "?" and final in "hl" and args and set(args) <= MODES_WITHOUT_CELLS):
            return  # reports, window operations, cursor shape, modes: no cell changes
        if mark or inter:
            self.note("CSI %s%s" % (seq, final))
            return
        self.wrap = False
        if final in "Hf":
            row = max(1, args[0]) if len(args) > 0 and args[0] else 1
            col = max(1, args[1]) if len(args) > 1 and args[1] else 1
            self.r, self.c = min(row, self.rows) - 1, min(col, self.cols) - 1
        elif final == "A":
            self.r = max(0, self.r - n)
        elif final == "B":
            self.r = min(self.rows - 1, self.r + n)
        elif final == "C":
            self.c = min(self.cols - 1, self.c + n)
        elif final == "D":
            self.c = max(0, self.c - n)
        elif final == "G":
            self.c = min(n, self.cols) - 1
        elif final == "d":
            self.r = min(n, self.rows) - 1
        elif final in "ST":
            self.scroll(n if final == "S" else -n)
        elif final == "r":
            top = args[0] if args and args[0] else 1
            bottom = args[1] if len(args) > 1 and args[1] else self.rows
            if top < bottom <= self.rows:
                self.top, self.bottom = top - 1, bottom - 1
            self.r = self.c = 0
        elif final == "J":
            mode = args[0] if args else 0
            rows = {0: range(self.r + 1, self.rows), 1: range(0, self.r), 2: range(self.rows),
                    3: range(self.rows)}.get(mode, range(0))
            for r in rows:
                self.cells[r] = self.blank_row()
            if mode == 0:
                for i in range(self.c, self.cols):
                    self.cells[self.r][i] = self.blank()
            elif mode == 1:
                for i in range(0, self.c + 1):
                    self.cells[self.r][i] = self.blank()
        elif final == "X":
            for i in range(self.c, min(self.cols, self.c + n)):
                self.cells[self.r][i] = self.blank()
        elif final == "K":
            mode = args[0] if args else 0
            lo, hi = {0: (self.c, self.cols), 1: (0, self.c + 1), 2: (0, self.cols)}.get(mode, (0, 0))
            for i in range(lo, hi):
                self.cells[self.r][i] = self.blank()
        elif final == "m":
            for code in apply_sgr(self.pen, sgr_codes(body)):
                self.note("SGR %d" % code)
        else:
            self.note("CSI %s%s" % (seq, final))

    def looks(self):
        """What each cell shows. A blank shows only its background, and the
        terminal's default colours count as light grey on black."""
        out = []
        for row in self.cells:
            for ch, fg, bg, blink in row:
                bg = 0 if bg == "default" else bg
                if ch in (" ", "\xa0"):
                    out.append((" ", bg))
                else:
                    out.append((ch, 7 if fg == "default" else fg, bg, blink))
        return out

    def text(self, row):
        return "".join(c[0] for c in self.cells[row - 1])
