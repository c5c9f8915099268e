#!/usr/bin/env python3
"""Writes the crafted seed archives of fuzz/corpus/zip_archive/ (tool-made.zip comes from
`zip -q tool-made.zip a.txt d/ d/e/f.txt` in a folder holding those files)."""
import io
import os
import struct
import zipfile

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "zip_archive")

with zipfile.ZipFile(os.path.join(folder, "unsafe-names.zip"), "w") as z:
    for name in ["../x.txt", "/tmp/abs.txt", "..\\y.txt", "d/../../z.txt", "w\\v.txt", "ok/inside.txt"]:
        z.writestr(name, "n")

# A stored entry with one byte changed under its checksum.
b = io.BytesIO()
with zipfile.ZipFile(b, "w") as z:
    z.writestr("good.txt", "good")
    z.writestr("bad.txt", "0123456789")
data = bytearray(b.getvalue())
data[data.find(b"0123456789") + 3] = ord("X")
open(os.path.join(folder, "damaged-crc.zip"), "wb").write(data)

# A small deflated entry whose headers declare about 4 GB.
b = io.BytesIO()
with zipfile.ZipFile(b, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("small.txt", "hello small world")
data = bytearray(b.getvalue())
big = struct.pack("<I", 0xFFFFFF00)
local = data.find(b"PK\x03\x04")
data[local + 22 : local + 26] = big
central = data.find(b"PK\x01\x02")
data[central + 24 : central + 28] = big
open(os.path.join(folder, "declares-4gb.zip"), "wb").write(data)

with zipfile.ZipFile(os.path.join(folder, "zip64-deflated.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("j.json", "w", force_zip64=True) as f:
        f.write(b'{"a": [1, 2, null]}')
    z.writestr("folder/", "")

open(os.path.join(folder, "empty.zip"), "wb").write(b"PK\x05\x06" + bytes(18))
