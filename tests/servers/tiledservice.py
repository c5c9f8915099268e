"""The tiled map services of httpserver.py, on every listener (no fixture needed).

    GET  /TiledServer                   a tiled service description: Web Mercator, levels 0-4 (the scale of
                                        level L is 591657527.591555 / 2^L), 256-pixel tiles, PNG,
                                        "exportTilesAllowed": true
    GET|HEAD /TiledServer/tiles/L/R/C   the tile's bytes: "tile L/R/C " repeated and cut to
                                        100 + 7 R + 3 C + L bytes; 404 for levels past 4, rows or columns
                                        outside the level's grid, and at levels 2 and up where (R + C) % 5 is 4
    GET  /TiledServerNoExport           the same description with "exportTilesAllowed": false
    GET  /TiledServerSlow[/tiles/L/R/C] /TiledServer, each tile answered after 200 ms (time to pause an
                                        export between tiles)
"""
import json
import time

HALF = 20037508.342787
LEVELS = 5


def description(export_allowed):
    return {
        "mapName": "Test tiles",
        "description": "Tiles that tell where they lie",
        "attribution": "Tiles by the test",
        "spatialReference": {"wkid": 3857},
        "fullExtent": {"xmin": -HALF, "ymin": -HALF, "xmax": HALF, "ymax": HALF},
        "exportTilesAllowed": export_allowed,
        "tileInfo": {
            "tileWidth": 256, "tileHeight": 256, "dpi": 96, "format": "PNG",
            "origin": {"x": -HALF, "y": HALF},
            "levelsOfDetail": [
                {"level": level, "resolution": 156543.03392800014 / 2 ** level,
                 "scale": 591657527.591555 / 2 ** level}
                for level in range(LEVELS)
            ],
        },
    }


def tile(level, row, column):
    if level < 0 or level >= LEVELS or not (0 <= row < 2 ** level and 0 <= column < 2 ** level):
        return None
    if level >= 2 and (row + column) % 5 == 4:
        return None
    text = ("tile %d/%d/%d " % (level, row, column)).encode()
    size = 100 + 7 * row + 3 * column + level
    return (text * (size // len(text) + 1))[:size]


def handle(handler, path):
    """True when the path is one of these services'."""
    if path == "/TiledServer" or path == "/TiledServerSlow":
        handler.send_json(description(True))
        return True
    if path == "/TiledServerNoExport":
        handler.send_json(description(False))
        return True
    if path.startswith("/TiledServer/tiles/") or path.startswith("/TiledServerSlow/tiles/"):
        try:
            level, row, column = (int(part) for part in path.split("/")[3:6])
        except ValueError:
            handler.send(404, b"no tile")
            return True
        if path.startswith("/TiledServerSlow/"):
            time.sleep(0.2)
        data = tile(level, row, column)
        if data is None:
            handler.send(404, b"no tile")
        else:
            handler.send(200, data, "image/png")
        return True
    return False
