#!/usr/bin/env python3
"""Fails when a text file of the source tree still holds a merge's conflict
markers: a line starting "<<<<<<< ", "=======" alone, or ">>>>>>> ".

    tools/merge_leftovers.py [SOURCE_FOLDER]

Such lines compile in no language we use, but a manual page, a guide or a
note keeps them silently, and both sides of the conflict then read as true.
"""

import os
import re
import sys

MARKER = re.compile(r"^(<{7} |>{7} |={7}$)")
TEXT_SUFFIXES = (".md", ".1", ".h", ".cc", ".in", ".py", ".txt", ".sh", ".desktop", ".kvp", ".tsv")


def leftovers(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith((".", "build")))
        for name in sorted(files):
            if not (name.endswith(TEXT_SUFFIXES) or name in ("Makefile", "CMakeLists.txt")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if MARKER.match(line):
                        yield os.path.relpath(path, root), number, line.rstrip("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = list(leftovers(root))
    for path, number, line in found:
        print("%s:%d: %s" % (path, number, line))
    if found:
        print("%d conflict marker(s) left by a merge" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
