#!/usr/bin/env python3
"""The front ends hold no catalogue of their own: no designation or column
prefix of a product, no limit of the air conditioners and no answer letter
written into their sources, outside what they derive from the sizing core.
Comments may name them.

    catalogue_literals_test.py FOLDER...      (e.g. src/batch src/report)
"""
import os
import re
import sys
import tempfile

FOUND = [
    (re.compile(r"\b(?:WV|FP|QX)-\d{3,4}"), "a product designation"),
    (re.compile(r"\b(?:wv|fp)\d{3,4}"), "a product's column prefix"),
    (re.compile(r"\b(?:65|125)(?:\s*\[?F\b|_s\b|\.0f?\b)"), "an air-conditioner limit"),
    (re.compile(r"\bnot [A-Z] or [A-Z]\b"), "answer letters in a refusal"),
    (re.compile(r"""[=!]==?\s*['"][YNAMIUHRSQTFBOynamiuhrsqtfbo]['"]"""), "an answer letter compared"),
    (re.compile(r"""['"][YNAMIUHRSQTFBOynamiuhrsqtfbo]['"]\s*[=!]==?"""), "an answer letter compared"),
    (re.compile(r"""\bvalue\s*=\s*(?:(['"])[YNAMIUHRSQTFBOynamiuhrsqtfbo]\1|[YNAMIUHRSQTFBOynamiuhrsqtfbo](?=[\s/>]))"""),
     "an answer letter as a choice's value"),
]
# Installed packages and build output are no one's own source.
SKIPPED = {"node_modules", "build", "dist"}
SOURCES = (".cpp", ".hpp", ".js", ".mjs", ".ts", ".html")
COMMENT = {
    ".html": re.compile(r"<!--.*?-->", re.S),
}
LINE_COMMENT = re.compile(r"(^|\s)//.*$", re.M)
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def code_of(path, text):
    ext = os.path.splitext(path)[1]
    if ext in COMMENT:
        return COMMENT[ext].sub("", text)
    return LINE_COMMENT.sub(r"\1", BLOCK_COMMENT.sub("", text))


def problems(folders):
    found = []
    for folder in folders:
        for d, dirs, files in os.walk(folder):
            dirs[:] = [x for x in dirs if x not in SKIPPED]
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(d, name)
                with open(path, encoding="utf-8") as f:
                    code = code_of(path, f.read())
                for n, line in enumerate(code.splitlines(), 1):
                    for pattern, what in FOUND:
                        m = pattern.search(line)
                        if m:
                            found.append(f"{path}:{n}: {what}: {m.group(0)!r}")
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    # The check itself: each planted literal is found, one in a comment or
    # in installed packages is not.
    planted_files = {
        "planted.cpp": '// WV-6100-P in a comment\nauto m = "QX-5301-LC";\nif (nema == \'Y\') {}\n',
        "planted.html": '<!-- value="N" -->\n<input type="radio" name="nema" value="Y">\n<input value=I>\n',
        "planted.js": '// if (x === "U")\nif (heater === "U") {}\nconst v = "N" !== a;\nvalue = t;\n',
        "node_modules/dep.js": 'if (a === "Y") {}\n',
    }
    with tempfile.TemporaryDirectory() as t:
        for name, body in planted_files.items():
            os.makedirs(os.path.dirname(os.path.join(t, name)), exist_ok=True)
            with open(os.path.join(t, name), "w") as f:
                f.write(body)
        planted = problems([t])
        if len(planted) != 6:
            print("the check does not find what was planted:", planted, file=sys.stderr)
            return 1
    found = problems(sys.argv[1:])
    for p in found:
        print(p, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
