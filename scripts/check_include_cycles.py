#!/usr/bin/env python3
"""Fails when the program's sources include each other in a circle.

A file's header and source are one unit ("core/recovery" is recovery.h with recovery.cpp),
so a header that includes nothing can still close a circle through its source. Units are
checked within each folder, and folders against each other: either kind of circle means a
reader cannot learn one part without the other, so it is a fault wherever it appears.

  python3 scripts/check_include_cycles.py [ROOT]
"""
import re
import sys
from pathlib import Path

# The tests and benchmarks reach into every folder by design; build folders hold copies.
LEFT_OUT = {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def program_folders(root):
    """The top-level folders that hold the program's headers or sources."""
    return sorted(
        d.name
        for d in root.iterdir()
        if d.is_dir()
        and d.name not in LEFT_OUT
        and not d.name.startswith((".", "build"))
        and any(f.suffix in (".h", ".cpp") for f in d.iterdir())
    )


def unit_graph(root, folders):
    """Edges between units, by the quoted includes of their headers and sources."""
    graph = {}
    for folder in folders:
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = f"{folder}/{path.stem}"
            edges = graph.setdefault(unit, set())
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if target.endswith(".h") and "/" in target and target.split("/")[0] in folders:
                    included = target[: -len(".h")]
                    if included != unit:
                        edges.add(included)
    return graph


def find_cycle(graph):
    """One circle of the graph as a list of nodes, first repeated at the end; None if there is none."""
    state = {}  # node -> 1 while on the path, 2 once finished
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    folders = program_folders(root)
    units = unit_graph(root, folders)
    faults = []
    for folder in folders:
        inside = {u: {t for t in e if t.split("/")[0] == folder} for u, e in units.items() if u.split("/")[0] == folder}
        cycle = find_cycle(inside)
        if cycle:
            faults.append(f"{folder}/: " + " -> ".join(cycle))
    between = {}
    for unit, edges in units.items():
        here = unit.split("/")[0]
        between.setdefault(here, set()).update(t.split("/")[0] for t in edges if t.split("/")[0] != here)
    cycle = find_cycle(between)
    if cycle:
        faults.append("between folders: " + " -> ".join(cycle))
    for fault in faults:
        print(f"include cycle in {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
