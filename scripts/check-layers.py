#!/usr/bin/env python3
"""Keeps the mapping core's areas in layers.

The area list in platform/mappingcore/CMakeLists.txt (MAPPINGCORE_AREAS) runs from the bottom up. An area
may include the headers of the areas listed before it; an include of a header of an area listed after it
fails this check unless platform/mappingcore/layers-allowed.txt names that file and header, and a loop of
files that include one another fails always. The testing library (testing/) sits above every area; the
tests (tests/) are not checked.

--report prints the figures instead: for each pair of areas with an upward include, the number of such
includes, and every loop of files. --root DIR checks another tree laid out the same way.
"""

import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "mappingcore")
INCLUDE = re.compile(r'^\s*#\s*include\s+["<]([^">]+)[">]', re.MULTILINE)
# Above every area: what only tests, benchmarks and fuzz targets link.
TESTING = "testing"


def areas():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"set\(MAPPINGCORE_AREAS\s+([^)]*)\)", text)
    if not match:
        sys.exit("check-layers: no MAPPINGCORE_AREAS list in platform/mappingcore/CMakeLists.txt")
    return match.group(1).split()


def allowed():
    """(includer, header) pairs, file names without folders."""
    pairs = {}
    path = os.path.join(ROOT, "layers-allowed.txt")
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit(f"check-layers: {path}:{number}: expected 'includer header'")
            pairs[(fields[0], fields[1])] = number
    return pairs


def sources(order):
    """Area and included names of every file of the areas, by file name (names are unique in the core)."""
    files = {}
    for area in order:
        folder = os.path.join(ROOT, area)
        if area == TESTING and not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp")):
                continue
            if name in files:
                sys.exit(f"check-layers: {name} is in both {files[name][0]}/ and {area}/")
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            files[name] = (area, [os.path.basename(i) for i in includes])
    return files


def loops(files):
    """The groups of files that include one another (strongly connected parts of the include graph)."""
    graph = {name: [i for i in includes if i in files and i != name] for name, (_, includes) in files.items()}
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        # Tarjan's algorithm without recursion: the graph is deep enough to pass Python's recursion limit.
        work = [(start, 0)]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, child = work[-1]
            if child < len(graph[node]):
                work[-1] = (node, child + 1)
                target = graph[node][child]
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, 0))
                elif target in on_stack:
                    low[node] = min(low[node], index[target])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for name in sorted(graph):
        if name not in index:
            visit(name)
    return found


def main():
    global ROOT
    arguments = sys.argv[1:]
    report = "--report" in arguments
    if "--root" in arguments:
        ROOT = arguments[arguments.index("--root") + 1]
    order = areas() + [TESTING]
    rank = {area: number for number, area in enumerate(order)}
    files = sources(order)
    permitted = allowed() if not report else {}
    upward = {}
    refused = []
    used = set()
    for name, (area, includes) in sorted(files.items()):
        for header in includes:
            if header not in files:
                continue
            target = files[header][0]
            if rank[target] <= rank[area]:
                continue
            upward.setdefault((area, target), []).append((name, header))
            if (name, header) in permitted:
                used.add((name, header))
            else:
                refused.append(f"{area}/{name} includes {target}/{header}, an area listed after {area}")
    found = loops(files)

    if report:
        total = 0
        for (area, target), includes in sorted(upward.items(), key=lambda item: (rank[item[0][0]], rank[item[0][1]])):
            print(f"{area} -> {target}: {len(includes)}")
            total += len(includes)
        print(f"{len(upward)} pairs of areas with an upward include, {total} includes")
        for group in found:
            print("loop: " + " ".join(group))
        print(f"{len(found)} loops of files")
        return 0

    failed = False
    if refused:
        failed = True
        print("The mapping core's areas include upward (see MAPPINGCORE_AREAS):", file=sys.stderr)
        for line in refused:
            print("  " + line, file=sys.stderr)
    for group in found:
        failed = True
        print("These mapping core files include one another: " + " ".join(group), file=sys.stderr)
    for pair, number in sorted(permitted.items(), key=lambda item: item[1]):
        if pair not in used:
            failed = True
            print(f"layers-allowed.txt:{number}: {pair[0]} no longer includes {pair[1]} upward; remove the line",
                file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
