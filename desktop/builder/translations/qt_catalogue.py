#!/usr/bin/env python3
"""Writes one Qt catalogue for the plugin's resources.

Debian ships some "qt_<locale>.qm" files as meta catalogues that only name other catalogues
(qtbase_<locale>, ...) and load nothing alone from the resources; those are merged into one file with
lconvert. A catalogue that names nothing is copied as it is.

    qt_catalogue.py LCONVERT SOURCE.qm OUTPUT.qm
"""
import os
import shutil
import struct
import subprocess
import sys

MAGIC = bytes([0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD])
DEPENDENCIES_TAG = 0x96


def dependencies(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(MAGIC):
        raise SystemExit(f"{path}: not a Qt catalogue")
    names = []
    pos = len(MAGIC)
    while pos + 5 <= len(data):
        tag = data[pos]
        (length,) = struct.unpack(">I", data[pos + 1 : pos + 5])
        body = data[pos + 5 : pos + 5 + length]
        if tag == DEPENDENCIES_TAG:
            at = 0
            while at + 4 <= len(body):
                (size,) = struct.unpack(">I", body[at : at + 4])
                names.append(body[at + 4 : at + 4 + size].decode("utf-16-be"))
                at += 4 + size
        pos += 5 + length
    return names


def main():
    lconvert, source, output = sys.argv[1:4]
    folder = os.path.dirname(source)
    names = dependencies(source)
    if not names:
        shutil.copyfile(source, output)
        return
    inputs = [os.path.join(folder, name + ".qm") for name in names]
    inputs = [path for path in inputs if os.path.exists(path)]
    command = [lconvert]
    for path in inputs:
        command += ["-i", path]
    command += ["-o", output]
    subprocess.run(command, check=True)


if __name__ == "__main__":
    main()
