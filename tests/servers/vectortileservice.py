"""The vector tile services of httpserver.py, on every listener (no fixture needed).

    GET  /VectorTileServer               a vector tile service description: Web Mercator, levels 0-3 (the
                                         scale of level L is 295828763.795777 / 2^L), 512-pixel tiles,
                                         "format": "pbf", "exportTilesAllowed": true, and "styleResources"
                                         (see RESOURCES)
    GET|HEAD /VectorTileServer/tiles/L/R/C  the tile's bytes: "vtile L/R/C " repeated and cut to
                                         60 + 5 R + 2 C + L bytes; 404 outside the levels and grids, and at
                                         levels 2 and up where (R + C) % 3 is 2
    GET  /VectorTileServer/<resource>    each resource's bytes (RESOURCES)
    GET  /VectorTileServerNoStyle        the description without style resources
    GET  /VectorTileServerBadStyle       the description naming "../outside.json" as a style resource
    GET  /VectorTileServerSlow[/...]     /VectorTileServer, each tile answered after 200 ms (time to pause an
                                         export)
"""
import json
import time

HALF = 20037508.342787
LEVELS = 4
RESOURCES = {
    "resources/styles/root.json": b'{"version": 8, "sources": {"esri": {"type": "vector"}}, "layers": []}',
    "resources/sprites/sprite.json": b'{"dot": {"x": 0, "y": 0, "width": 1, "height": 1, "pixelRatio": 1}}',
    "resources/fonts/Sans/0-255.pbf": b"glyphs 0-255",
}


def description(resources):
    answer = {
        "name": "Test vector tiles",
        "spatialReference": {"wkid": 3857},
        "fullExtent": {"xmin": -HALF, "ymin": -HALF, "xmax": HALF, "ymax": HALF},
        "exportTilesAllowed": True,
        "tileInfo": {
            "tileWidth": 512, "tileHeight": 512, "dpi": 96, "format": "pbf",
            "origin": {"x": -HALF, "y": HALF},
            "levelsOfDetail": [
                {"level": level, "resolution": 78271.51696400007 / 2 ** level,
                 "scale": 295828763.795777 / 2 ** level}
                for level in range(LEVELS)
            ],
        },
    }
    if resources is not None:
        answer["styleResources"] = resources
    return answer


def tile(level, row, column):
    if level < 0 or level >= LEVELS or not (0 <= row < 2 ** level and 0 <= column < 2 ** level):
        return None
    if level >= 2 and (row + column) % 3 == 2:
        return None
    text = ("vtile %d/%d/%d " % (level, row, column)).encode()
    size = 60 + 5 * row + 2 * column + level
    return (text * (size // len(text) + 1))[:size]


def handle(handler, path):
    """True when the path is one of these services'."""
    slow = path == "/VectorTileServerSlow" or path.startswith("/VectorTileServerSlow/")
    if slow:
        path = "/VectorTileServer" + path[len("/VectorTileServerSlow"):]
    if path == "/VectorTileServer":
        handler.send_json(description(list(RESOURCES)))
        return True
    if path == "/VectorTileServerNoStyle":
        handler.send_json(description(None))
        return True
    if path == "/VectorTileServerBadStyle":
        handler.send_json(description(["resources/styles/root.json", "../outside.json"]))
        return True
    if path.startswith("/VectorTileServer/tiles/"):
        try:
            level, row, column = (int(part) for part in path.split("/")[3:6])
        except ValueError:
            handler.send(404, b"no tile")
            return True
        if slow:
            time.sleep(0.2)
        data = tile(level, row, column)
        if data is None:
            handler.send(404, b"no tile")
        else:
            handler.send(200, data, "application/x-protobuf")
        return True
    if path.startswith("/VectorTileServer/"):
        data = RESOURCES.get(path[len("/VectorTileServer/"):])
        if data is None:
            handler.send(404, b"no resource")
        else:
            handler.send(200, data, "application/octet-stream")
        return True
    return False
