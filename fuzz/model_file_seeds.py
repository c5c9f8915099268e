#!/usr/bin/env python3
"""Makes the seed files of fuzz_model_file: small glTF, GLB and OBJ models, good and broken."""
import json
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "model_file")

GLTF = {
    "asset": {"version": "2.0"},
    "accessors": [{"count": 3, "type": "VEC3", "componentType": 5126, "min": [0, 0, 0], "max": [2, 4, 1]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
}


def glb(document, declared=None, binary=b""):
    chunk = json.dumps(document).encode()
    chunk += b" " * (-len(chunk) % 4)
    body = struct.pack("<II", len(chunk), 0x4E4F534A) + chunk
    if binary:
        body += struct.pack("<II", len(binary), 0x004E4942) + binary
    total = 12 + len(body)
    return struct.pack("<III", 0x46546C67, 2, declared if declared is not None else total) + body


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "triangle.gltf": json.dumps(GLTF).encode(),
        "version1.gltf": json.dumps({"asset": {"version": "1.0"}}).encode(),
        "bad_accessor.gltf": json.dumps(
            {"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 4}}]}]}
        ).encode(),
        "triangle.glb": glb(GLTF, binary=b"\0" * 36),
        "cut_short.glb": glb(GLTF, declared=4096),
        "cube.obj": b"# a unit cube\no cube\n"
        + b"".join(b"v %d %d %d\n" % (x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1))
        + b"vn 0 0 1\nvt 0 0\nusemtl grey\ns off\n"
        + b"f 1 2 4 3\nf 5/1 6/1 8/1 7/1\nf 1//1 5//1 6//1\nf -1 -2 -3\nl 1 2\np 3\n",
        "bad_face.obj": b"v 0 0 0\nv 1 0 0\nf 1 2 9\n",
        "no_vertex.obj": b"# nothing\ng empty\n",
        "text.txt": b"hello, not a model\n",
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
