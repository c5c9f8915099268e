#!/usr/bin/env python3
"""A local map service for the layer tests, on a free port of 127.0.0.1.

Prints {"main": <port>} on the first line, then one JSON line per request: {"path", "query", "headers"}.
Stops when its standard input closes.

  /tiled                   a tiled service description (Web Mercator, three levels, two sublayers)
  /tiled/tiles/L/R/C       a blue 256 x 256 PNG for 0/0/0 and for level 1 row 0, 404 elsewhere
  /dynamic                 a dynamic service description whose layerInfos nest, with a repeated id, a
                           cycle and an unknown parent
  /dynamic/export?...      a PNG of the size asked for: green, or with dynamicLayers the colour of the
                           first entry's simple renderer symbol (its transparency as alpha), transparent
                           when every entry's definitionExpression is 1=0
  /dynamic/identify?...    {"results"} of the layers asked for (layers=all:<ids>) whose FEATURES lie within
                           tolerance pixels (mapExtent over imageDisplay) of the point; an entry of
                           dynamicLayers with definitionExpression 1=0 leaves its layer out
  /broken                  the dynamic description; its identify answers an error object
  /imageservice            an image service description (Web Mercator, one band)
  /imageservice/exportImage?...  an orange PNG of the size asked for (f=image), else a JSON error
  /notjson                 text that is no description
  /notile                  a description without tile info
  /slow                    answers after 3 seconds
  /moved                   302 to /tiled on the host "localhost" (another host name for this server)
  anything else            404
"""
import json
import struct
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def png(width, height, rgba):
    row = b'\0' + bytes(rgba) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


HALF = 20037508.342787
TILED = {
    'mapName': 'Blue world',
    'description': 'Tiles of one colour',
    'attribution': 'Blue tiles by the test',
    'spatialReference': {'wkid': 3857},
    'fullExtent': {'xmin': -HALF, 'ymin': -HALF, 'xmax': HALF, 'ymax': HALF},
    'layerInfos': [
        {'id': 0, 'name': 'Sea', 'parentId': -1, 'defaultVisibility': True, 'minScale': 0, 'maxScale': 0},
        {'id': 1, 'name': 'Land', 'parentId': -1, 'defaultVisibility': False, 'minScale': 0, 'maxScale': 0},
    ],
    'tileInfo': {
        'tileWidth': 256, 'tileHeight': 256, 'dpi': 96, 'format': 'PNG',
        'origin': {'x': -HALF, 'y': HALF},
        'levelsOfDetail': [
            {'level': 0, 'resolution': 156543.03392800014, 'scale': 591657527.591555},
            {'level': 1, 'resolution': 78271.51696399994, 'scale': 295828763.795777},
            {'level': 2, 'resolution': 39135.75848200009, 'scale': 147914381.897889},
        ],
    },
}
DYNAMIC = {
    'mapName': 'Dynamic',
    'description': 'A dynamic map',
    'attribution': 'Dynamic by the test',
    'spatialReference': {'wkid': 3857},
    'fullExtent': {'xmin': -1000, 'ymin': -1000, 'xmax': 1000, 'ymax': 1000},
    'layerInfos': [
        {'id': 0, 'name': 'Roads', 'parentId': -1, 'defaultVisibility': True},
        {'id': 1, 'name': 'Highways', 'parentId': 0, 'defaultVisibility': True},
        {'id': 2, 'name': 'Paths', 'parentId': 0, 'defaultVisibility': False},
        {'id': 3, 'name': 'Rivers', 'parentId': -1, 'defaultVisibility': True},
        {'id': 1, 'name': 'Repeated', 'parentId': -1, 'defaultVisibility': True},
        {'id': 4, 'name': 'Lost', 'parentId': 99, 'defaultVisibility': True},
        {'id': 5, 'name': 'Loop A', 'parentId': 6, 'defaultVisibility': True},
        {'id': 6, 'name': 'Loop B', 'parentId': 5, 'defaultVisibility': True},
    ],
    'tableInfos': [{'id': 10, 'name': 'Owners'}],
}
BLUE = png(256, 256, (0, 0, 255, 255))
# Features of the dynamic service by layer id: attributes and a geometry in its JSON form (Web Mercator).
FEATURES = {
    1: [{'attributes': {'NAME': 'A1', 'LANES': 4},
         'geometry': {'paths': [[[-500, 0], [500, 0]]]}, 'geometryType': 'esriGeometryPolyline'}],
    2: [{'attributes': {'NAME': 'Trail'},
         'geometry': {'x': 0, 'y': 50}, 'geometryType': 'esriGeometryPoint'}],
    3: [{'attributes': {'NAME': 'Lake', 'DEPTH': 12.5},
         'geometry': {'rings': [[[-100, -100], [100, -100], [100, 100], [-100, 100], [-100, -100]]]},
         'geometryType': 'esriGeometryPolygon'}],
}
NAMES = {layer['id']: layer['name'] for layer in DYNAMIC['layerInfos']}


def box_of(geometry):
    if 'x' in geometry:
        return geometry['x'], geometry['y'], geometry['x'], geometry['y']
    points = [p for part in geometry.get('paths', geometry.get('rings', [])) for p in part]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def distance_to_box(x, y, box):
    dx = max(box[0] - x, 0, x - box[2])
    dy = max(box[1] - y, 0, y - box[3])
    return (dx * dx + dy * dy) ** 0.5


def dynamic_entries(query):
    return json.loads(query['dynamicLayers'][0]) if 'dynamicLayers' in query else None


def identify(query):
    point = json.loads(query['geometry'][0])
    extent = [float(v) for v in query['mapExtent'][0].split(',')]
    width = float(query['imageDisplay'][0].split(',')[0])
    reach = float(query['tolerance'][0]) * (extent[2] - extent[0]) / width
    ids = [int(v) for v in query['layers'][0].split(':', 1)[1].split(',') if v]
    entries = dynamic_entries(query)
    if entries is not None:
        ids = [e['id'] for e in entries if e.get('definitionExpression') != '1=0']
    results = []
    for layer_id in ids:
        for feature in FEATURES.get(layer_id, []):
            if distance_to_box(point['x'], point['y'], box_of(feature['geometry'])) <= reach:
                geometry = dict(feature['geometry'], spatialReference={'wkid': 3857})
                results.append({'layerId': layer_id, 'layerName': NAMES[layer_id],
                                'attributes': feature['attributes'], 'geometryType': feature['geometryType'],
                                'geometry': geometry})
    return {'results': results}


def export_colour(query):
    entries = dynamic_entries(query)
    if entries is None:
        return (0, 160, 0, 255)
    if all(e.get('definitionExpression') == '1=0' for e in entries):
        return (0, 0, 0, 0)
    for entry in entries:
        drawing = entry.get('drawingInfo', {})
        colour = drawing.get('renderer', {}).get('symbol', {}).get('color')
        if colour:
            alpha = round(colour[3] * (100 - drawing.get('transparency', 0)) / 100)
            return (colour[0], colour[1], colour[2], alpha)
    return (0, 160, 0, 255)


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def answer(self, status, body, kind='application/json'):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        record = {'path': parts.path, 'query': parts.query,
                  'headers': [[k, v] for k, v in self.headers.items()]}
        with LOCK:
            sys.stdout.write(json.dumps(record) + '\n')
            sys.stdout.flush()
        path = parts.path
        if path == '/tiled':
            return self.answer(200, json.dumps(TILED).encode())
        if path.startswith('/tiled/tiles/'):
            level, row, column = (int(x) for x in path.split('/')[3:6])
            if (level == 0 and row == 0 and column == 0) or (level == 1 and row == 0):
                return self.answer(200, BLUE, 'image/png')
            return self.answer(404, b'no tile', 'text/plain')
        if path in ('/dynamic', '/broken'):
            return self.answer(200, json.dumps(DYNAMIC).encode())
        if path in ('/dynamic/export', '/broken/export'):
            query = urllib.parse.parse_qs(parts.query)
            width, height = (int(v) for v in query['size'][0].split(','))
            colour = export_colour(query)
            return self.answer(200, png(min(width, 4096), min(height, 4096), colour), 'image/png')
        if path == '/dynamic/identify':
            return self.answer(200, json.dumps(identify(urllib.parse.parse_qs(parts.query))).encode())
        if path == '/broken/identify':
            return self.answer(200, b'{"error": {"code": 500, "message": "Identify is broken", "details": []}}')
        if path == '/imageservice':
            return self.answer(200, json.dumps(IMAGE_SERVICE).encode())
        if path == '/imageservice/exportImage':
            query = urllib.parse.parse_qs(parts.query)
            if query.get('f') != ['image']:
                return self.answer(200, b'{"error": {"code": 400, "message": "f=image only"}}')
            width, height = (int(v) for v in query['size'][0].split(','))
            return self.answer(200, png(min(width, 4096), min(height, 4096), (255, 128, 0, 255)), 'image/png')
        if path == '/notjson':
            return self.answer(200, b'<html>no description</html>', 'text/html')
        if path == '/notile':
            description = dict(TILED)
            del description['tileInfo']
            return self.answer(200, json.dumps(description).encode())
        if path == '/moved':
            self.send_response(302)
            self.send_header('Location', 'http://localhost:%d/tiled' % self.server.server_address[1])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if path == '/slow':
            time.sleep(3)
            return self.answer(200, json.dumps(TILED).encode())
        return self.answer(404, b'not found', 'text/plain')


LOCK = threading.Lock()

IMAGE_SERVICE = {
    'name': 'shaded', 'currentVersion': 10.81, 'bandCount': 1,
    'spatialReference': {'wkid': 3857},
    'extent': {'xmin': -1000000, 'ymin': -1000000, 'xmax': 1000000, 'ymax': 1000000,
               'spatialReference': {'wkid': 3857}},
}


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write(json.dumps({'main': server.server_address[1]}) + '\n')
    sys.stdout.flush()
    sys.stdin.read()
    server.shutdown()


if __name__ == '__main__':
    main()
