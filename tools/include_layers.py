#!/usr/bin/env python3
"""Checks the project's #include "..." lines against its layers.

    tools/include_layers.py [SOURCE_FOLDER]

A module is a source file together with its header (foo.cc and foo.h). No
module may include, directly or through others, a module that includes it
back, and no file may include a file of a layer that is not below its own
(see LAYERS). Includes that name no file of the source tree (system headers,
generated ones) are not looked at. Prints each cycle and each include that
runs upwards or sideways, and exits with status 1 when there is one.
"""

import os
import re
import sys

# The layers as chains from the bottom up: a file may include files of its
# own layer and of the layers below it in any chain, never of a layer above
# or beside it. Every folder with sources must be in a chain.
LAYERS = [
    "engine/files < engine/map < engine/colour < engine/picture < engine/finds < console/video < console",
    "engine/picture < engine/video < console/video",
    "engine/picture < engine/web < engine/poster < console",
    "engine/finds < engine/poster",
    "engine/poster < engine/tests",
    "engine/finds < engine/tests",
    "engine/video < engine/tests",
    "engine/finds < windowed/parameters < windowed/widgets < windowed/run < windowed/form < windowed/app",
    "windowed/parameters < windowed/pictures < windowed/picture_windows < windowed/form",
    "engine/video < windowed/pictures",
    "windowed/widgets < windowed/picture_windows",
    "windowed/app < windowed/test_support < windowed/tests",
    "console < bench",
    "windowed/app < bench",
    "console < fuzz",
    "windowed/app < fuzz",
    "windowed/app < tools",
]

# The dialog program's tests drive what they test through its application
# object and main dialog, so wherever they lie they belong to this layer; the
# engine's tests share a fixture with a whole engine (engine/finds).
TEST_LAYERS = {"windowed": "windowed/tests", "engine": "engine/tests"}

SOURCE_SUFFIXES = (".h", ".cc", ".xpm")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def below_relation(chains):
    """Each layer and the set of layers below it."""
    below = {}
    for chain in chains:
        names = [name.strip() for name in chain.split("<")]
        for index, name in enumerate(names):
            below.setdefault(name, set()).update(names[:index])
    changed = True
    while changed:
        changed = False
        for name, lower in below.items():
            more = set().union(*(below.get(layer, set()) for layer in lower)) - lower
            if more:
                lower |= more
                changed = True
    return below


def layer_of(path, below):
    """The layer of a file (a path relative to the source folder), or None."""
    folder = os.path.dirname(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    found = None
    for name in below:
        if (folder == name or folder.startswith(name + "/")) and (found is None or len(name) > len(found)):
            found = name
    if found is not None and stem.endswith("_test"):
        top = found.split("/")[0]
        found = TEST_LAYERS.get(top, found)
    return found


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith((".", "build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root)


def read_includes(root, path):
    """(line number, included path) of each include that names a file of the tree."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            for candidate in (match.group(1), os.path.join(os.path.dirname(path), match.group(1))):
                candidate = os.path.normpath(candidate)
                if os.path.isfile(os.path.join(root, candidate)):
                    found.append((number, candidate))
                    break
    return found


def module(path):
    return os.path.splitext(path)[0]


def cycles(edges):
    """The strongly connected groups of more than one module (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def shortest_loop(start, members, edges):
    """The shortest way from start round to it again within members."""
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        children = sorted(edges.get(node, ()))
        if start in children:
            loop = [start]
            while node is not None:
                loop.append(node)
                node = came_from[node]
            return loop[::-1]  # start, ..., node, start
        for child in children:
            if child in members and child not in came_from:
                came_from[child] = node
                queue.append(child)
    return [start]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    below = below_relation(LAYERS)
    problems = []
    edges = {}
    where = {}  # (module, included module) -> "file:line"
    for path in source_files(root):
        layer = layer_of(path, below)
        includes = read_includes(root, path)
        if layer is None and includes:
            problems.append(f"{path}: its folder is in no layer")
        for number, included in includes:
            if module(included) != module(path):
                edges.setdefault(module(path), set()).add(module(included))
                where.setdefault((module(path), module(included)), f"{path}:{number}")
            target = layer_of(included, below)
            if layer is None:
                continue
            if target is None:
                problems.append(f"{path}:{number}: includes {included}, whose folder is in no layer")
            elif target != layer and target not in below[layer]:
                problems.append(f"{path}:{number}: includes {included}: {target} is not below {layer}")
    for group in cycles(edges):
        # One loop through each module of the group that no loop shown yet passes.
        shown = set()
        for start in group:
            if start in shown:
                continue
            loop = shortest_loop(start, set(group), edges)
            shown.update(loop)
            steps = [f"{where[(a, b)]} includes {b}" for a, b in zip(loop, loop[1:])]
            problems.append("include cycle:\n    " + "\n    ".join(steps))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include problem(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
