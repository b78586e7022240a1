#!/usr/bin/env python3
"""The layers' include rules, checked against the sources: every file of a
source folder includes only the folders that folder may use (the table
in layers.py), and no chain of includes comes back to where it started.

    layering_test.py SOURCE_ROOT      (the src/ folder)
"""
import os
import re
import sys

from layers import MAY_USE

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def allowed(folder, header):
    return os.path.dirname(header) in [folder] + MAY_USE[folder]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[1]
    includes = {}
    for folder in MAY_USE:
        path = os.path.join(root, folder)
        for name in sorted(os.listdir(path)):
            if name.endswith((".cpp", ".hpp")):
                with open(os.path.join(path, name)) as f:
                    includes[f"{folder}/{name}"] = INCLUDE.findall(f.read())
    unknown = sorted(set(os.path.relpath(d, root) for d, _, files in os.walk(root)
                         if any(n.endswith((".cpp", ".hpp")) for n in files)) - set(MAY_USE))
    errors = [f"{d}: a source folder without include rules here" for d in unknown]
    for source, headers in includes.items():
        folder = os.path.dirname(source)
        for h in headers:
            if not allowed(folder, h):
                errors.append(f"{source} includes {h}, which {folder}/ may not use")
            elif h not in includes:
                errors.append(f"{source} includes {h}, which does not exist")

    # No circles among the headers.
    state = {}

    def visit(h, chain):
        if state.get(h) == "done":
            return
        if state.get(h) == "open":
            errors.append("include circle: " + " -> ".join(chain[chain.index(h):] + [h]))
            return
        state[h] = "open"
        for nxt in includes.get(h, []):
            visit(nxt, chain + [h])
        state[h] = "done"

    for h in includes:
        visit(h, [])
    for e in errors:
        print(e)
    print(f"{len(includes)} files read, {len(errors)} broken rules")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
