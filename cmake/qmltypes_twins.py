#!/usr/bin/env python3
"""Leaves each exported name of a QML type information file to the type the engine gives for it.

A module registers an uncreatable twin of a type under the type's own name first (its enums, its base
class) and the type itself later under the same name and version; the later registration is what the
name means. qmlplugindump lists the export on both, and tools that look types up by their exported name
(Qt 5's qmllint) then take either of the two, at random. The twin loses the export here and keeps its
C++ name, through which the properties that hold one still find it.

    qmltypes_twins.py FILE    (rewritten in place)
"""
import re
import sys

EXPORT = re.compile(r'"([^"]*)"')
NUMBER = re.compile(r"-?\d+")


def read_list(lines, start):
    """The items of the list that begins on lines[start] ("<key>: [...]") and the index after it."""
    text = lines[start]
    end = start
    while "]" not in text:
        end += 1
        text += lines[end]
    return text[text.index("[") + 1 : text.index("]")], end + 1


def write_list(key, items):
    if len(items) <= 1:
        return ["        %s: [%s]" % (key, ", ".join(items))]
    return ["        %s: [" % key] + ["            %s," % item for item in items[:-1]] + [
        "            %s" % items[-1],
        "        ]",
    ]


def components(lines):
    """(first, last) line indexes of each multi-line component."""
    first = None
    for index, line in enumerate(lines):
        if line == "    Component {":
            first = index
        elif line == "    }" and first is not None:
            yield first, index
            first = None


# The lists of a component's head: their key in the file, their name here, the pattern of an item.
LISTS = (("exports", "exports", EXPORT), ("exportMetaObjectRevisions", "revisions", NUMBER))


def parse(lines, first, last):
    info = {"exports": [], "revisions": [], "creatable": True, "singleton": False}
    index = first + 1
    while index < last:
        line = lines[index]
        for key, name, pattern in LISTS:
            if line.startswith("        %s: [" % key):
                items, after = read_list(lines, index)
                info[name] = pattern.findall(items)
                info[name + "_span"] = (index, after)
                break
        else:
            after = index + 1
            if line == "        isCreatable: false":
                info["creatable"] = False
            elif line == "        isSingleton: true":
                info["singleton"] = True
        index = after
    return info


def main(path):
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    found = [(span, parse(lines, *span)) for span in components(lines)]

    # The exports some type holds that the engine resolves to it: a singleton's or a creatable type's.
    winners = set()
    for _, info in found:
        if info["creatable"] or info["singleton"]:
            winners.update(info["exports"])

    # Rewritten from the last component up, so that earlier line indexes stay valid.
    changed = False
    for _, info in reversed(found):
        if info["creatable"] or info["singleton"]:
            continue
        shadowed = [i for i, name in enumerate(info["exports"]) if name in winners]
        if not shadowed:
            continue
        changed = True
        kept = [i for i in range(len(info["exports"])) if i not in shadowed]
        exports = ['"%s"' % info["exports"][i] for i in kept]
        revisions = [info["revisions"][i] for i in kept if i < len(info["revisions"])]
        spans = [("exportMetaObjectRevisions", info.get("revisions_span"), revisions)]
        spans.append(("exports", info["exports_span"], exports))
        for key, span, items in sorted(spans, key=lambda s: -(s[1] or (0, 0))[0]):
            if span is None:
                continue
            lines[span[0] : span[1]] = write_list(key, items) if items else []
    if changed:
        with open(path, "w", encoding="utf-8") as file:
            file.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
