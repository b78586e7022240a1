"""Random cases in the shape of the batch-against-screens test's generator:
dimensions in every number form the entry reads, covered faces, the edges of
the temperature bands, measured or heat paths, heavy heat, and now and then a
field the screens refuse. cases_csv(count, seed) gives a whole input file."""
import random

HEADER = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater"


class Cases:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def chance(self, p):
        return self.rng.random() < p

    def uniform(self, lo, hi):
        return self.rng.randint(lo, hi)

    def pick(self, items):
        return items[self.uniform(0, len(items) - 1)]

    @staticmethod
    def fmt(v):
        s = f"{v:f}".rstrip("0")
        return s[:-1] if s.endswith(".") else s

    def number(self, v):
        form = self.uniform(0, 9)
        if form == 0:
            return self.fmt(v + 0.25 * self.uniform(0, 3))
        if form == 1:
            return f"&H{v:X}" if v >= 0 else str(v)
        if form == 2:
            return f"{v}!"
        if form == 3:
            return f" {v} "
        if form == 4:
            return self.fmt(v / 10.0) + "E1"
        return str(v)

    def dimension(self):
        if self.chance(0.03):
            return self.pick(["1000", "600", "0.01", "0.5", "12.0625", "36.125"])
        return self.number(self.uniform(1, 120))

    def next(self):
        f = {"height": self.dimension(), "width": self.dimension(), "depth": self.dimension(), "covered": ""}
        for i in range(self.pick([0, 0, 0, 1, 2, 3, 4, 5, 6])):
            if i and self.chance(0.2):
                f["covered"] += " "
            f["covered"] += "TSRFBOtsrfbo"[self.uniform(0, 11)]
        a = float(self.uniform(30, 130))
        if self.chance(0.1):
            f["ambient"] = self.pick(["125", "125.5", "124.9", "65", "0"])
            a = float(f["ambient"])
        else:
            f["ambient"] = self.number(int(a))
        band = self.uniform(0, 5)
        if band == 0:
            f["desired"] = self.fmt(a - 15)
        elif band == 1:
            f["desired"] = self.fmt(a - 25)
        elif band == 2:
            f["desired"] = self.pick(["64.9", "65", "65.1", "60", "80"])
        else:
            f["desired"] = self.number(int(a) + self.uniform(-10, 40))
        f["measured"] = "" if self.chance(0.6) else self.pick(
            [self.fmt(a + self.uniform(-10, 40)), "0", "-5", self.fmt(a), self.fmt(a + 0.5)])
        f["watts"] = self.pick(["1E5", "30000", "-500", "0"]) if self.chance(0.05) else self.number(self.uniform(0, 3000))
        f["nema"] = self.pick(["Y", "y", "N", "n"])
        f["heater"] = self.pick(["", "I", "i", "U", "u"])
        if self.chance(0.05):
            self.heavy_heat(f, a)
        if self.chance(0.03):
            self.refuse_one(f)
        return f

    def heavy_heat(self, f, ambient):
        f["height"] = self.number(self.uniform(48, 120))
        f["width"] = self.number(self.uniform(48, 120))
        f["depth"] = self.number(self.uniform(24, 60))
        f["desired"] = self.number(int(ambient) + self.uniform(50, 150))
        f["measured"] = ""
        f["watts"] = self.number(self.uniform(9000, 14000))
        f["nema"] = self.pick(["Y", "y", "N"])

    def refuse_one(self, f):
        numbers = ["height", "width", "depth", "ambient", "desired", "watts"]
        way = self.uniform(0, 4)
        if way == 0:
            f[self.pick(numbers)] = self.pick(["12abc", "1,5", "1.2.3", "&H1G"])
        elif way == 1:
            f[self.pick(numbers)] = self.pick(["1e39", "-4E38", "&H1FFFFFFFF"])
        elif way == 2:
            f[self.pick(numbers)] = self.pick(["1.5%", "40000%", "3E2&"])
        elif way == 3:
            f["height"] = self.pick(["0", "-2", ""])
        else:
            f["nema"] = self.pick(["", "x", "yes"])
            f["measured"] = ""
            f["watts"] = "1500"


def quoted(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"\r\n') else text


def cases_csv(count, seed):
    gen = Cases(seed)
    lines = [HEADER]
    for i in range(count):
        f = gen.next()
        lines.append(",".join([f"case-{i}"] + [quoted(f[c]) for c in HEADER.split(",")[1:]]))
    return "\n".join(lines) + "\n"
