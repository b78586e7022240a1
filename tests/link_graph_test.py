#!/usr/bin/env python3
"""The layers' link graph, as CMake has it: configures the project alone
(no tests) with --graphviz and checks every link between the layers' and
programs' targets against layers.py, so a library that links a layer above
it fails here even where no include shows it. Checks itself first: a
planted upward link must fail.

    link_graph_test.py SOURCE_ROOT      (the project's root)
"""
import os
import re
import subprocess
import sys
import tempfile

from layers import EMSCRIPTEN_ONLY, MAY_USE, PROGRAMS

NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)"', re.M)
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.M)
RULES = {**{layer: set(uses) for layer, uses in MAY_USE.items() if layer not in {"app", *EMSCRIPTEN_ONLY}},
         **{program: set(uses) for program, uses in PROGRAMS.items()}}


def read_graph(dot):
    names = dict(NODE.findall(dot))
    return {(names[a], names[b]) for a, b in EDGE.findall(dot)}


def broken_links(edges):
    ours = set(RULES)
    errors = []
    for a, b in sorted(edges):
        if a in ours and b in ours | set(MAY_USE) and b not in RULES[a]:
            errors.append(f"{a} links {b}, which it may not use")
    missing = ours - {a for a, _ in edges} - {b for _, b in edges}
    errors += [f"{t}: no such target in the link graph" for t in sorted(missing)]
    return errors


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "links.dot")
        subprocess.run(["cmake", "-S", sys.argv[1], "-B", os.path.join(tmp, "build"), f"--graphviz={dot}"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(dot) as f:
            edges = read_graph(f.read())
    if not broken_links(edges | {("numeric", "console")}):
        print("a planted link from numeric up to console was not found")
        return 1
    errors = broken_links(edges)
    for e in errors:
        print(e)
    print(f"{len(edges)} links read, {len(errors)} broken rules")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
