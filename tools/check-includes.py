#!/usr/bin/env python3
"""Checks the include graph of the sources.

Fails (exit 1, the offending includes printed) when
  - the folders of runtime/ include each other in a circle, or
  - a header or source under engine/ includes a header under game/.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def sources(root, top):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def runtime_folder(path):
    """'runtime/display/Stage.h' -> 'display'; None outside runtime/ or at its top."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "runtime":
        return parts[1]
    return None


def folder_graph(root):
    """Edges between runtime folders, each with one include that makes it."""
    edges = {}
    for path in sources(root, "runtime"):
        src = runtime_folder(path)
        for inc in includes(root, path):
            dst = runtime_folder(inc)
            if src and dst and src != dst:
                edges.setdefault(src, {}).setdefault(dst, f"{path} includes {inc}")
    return edges


def find_cycles(edges):
    """Every strongly connected group of more than one folder (Tarjan), each as a cycle path."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    nodes = set(edges) | {d for ds in edges.values() for d in ds}
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return [cycle_in(edges, g) for g in groups]


def cycle_in(edges, group):
    """One closed walk through a strongly connected group, found by breadth-first search back to its start."""
    start = group[0]
    members = set(group)
    came_from = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges.get(v, {})):
            if w not in members:
                continue
            if w == start:
                path = [v]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                path.reverse()
                return path + [start]
            if w not in came_from:
                came_from[w] = v
                queue.append(w)
    return group


def engine_includes_game(root):
    found = []
    for path in sources(root, "engine"):
        for inc in includes(root, path):
            if inc.startswith("game/"):
                found.append(f"{path} includes {inc}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    failed = False
    edges = folder_graph(root)
    for cycle in find_cycles(edges):
        failed = True
        print("include cycle between runtime folders: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}: {edges[a][b]}")
    for line in engine_includes_game(root):
        failed = True
        print("engine/ includes game/: " + line)
    if failed:
        return 1
    print("include graph: no cycle between runtime folders, engine/ includes no game/ header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
