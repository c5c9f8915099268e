#!/usr/bin/env python3
"""Local peer of the geo services tests and benchmark: tiles, geocoding and route solving on 127.0.0.1.

Listens on a free port; the first line on stdout is {"port": N}, then one JSON line per request,
written before the answer goes out: {"path", "query" (the raw query text), "items" ([[key, value], ...]
decoded, in order), "userAgent"}. Exits when its stdin closes.

Answers (GET):
    .../findAddressCandidates   singleLine "broken": invalid JSON; "hang": no answer for 60 s;
                                otherwise a number and two candidates
    .../reverseGeocode          one address at the location asked for
    .../solve                   token "broken": invalid JSON; "hang": no answer for 60 s; "array": [];
                                otherwise a JSON object
    anything else               a 256 x 256 PNG of one colour, chosen by the first path segment:
                                "t" and "osm" red (220, 40, 40), "item" green (40, 160, 60), "wmts" magenta
                                (200, 40, 200), else gray (128, 128, 128)
Compressed answers, sent with their Content-Encoding whatever the request asked for: singleLine, token or
first path segment "gzip" or "deflate" gives the answer compressed so; "gzip-bomb" or "deflate-bomb" gives
8 GiB of zeros compressed so (8 MB on the wire) instead.
"""

import json
import os
import struct
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "servers"))
import compression  # noqa: E402 - the shared peers' helper

BOMB_SIZE = 8 << 30

COLOURS = {'t': (220, 40, 40), 'osm': (220, 40, 40), 'item': (40, 160, 60), 'wmts': (200, 40, 200)}
GRAY = (128, 128, 128)
_PNGS = {}
_OUTPUT = threading.Lock()


def png(rgb):
    if rgb not in _PNGS:
        row = b'\0' + bytes(rgb) * 256
        raw = row * 256

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        _PNGS[rgb] = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 256, 256, 8, 2, 0, 0, 0))
                      + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))
    return _PNGS[rgb]


CANDIDATES = {
    'spatialReference': {'wkid': 4326},
    'candidates': [
        5,
        {'address': '380 New York St, Redlands, California, 92373',
         'location': {'x': -117.1956473, 'y': 34.0564761},
         'score': 100,
         'attributes': {'City': 'Redlands', 'Region': 'California', 'Country': 'USA', 'Postal': '92373',
                        'StAddr': '380 New York St', 'Subregion': 'San Bernardino County', 'Nbrhd': 'North'},
         'extent': {'xmin': -117.2, 'ymin': 34.05, 'xmax': -117.19, 'ymax': 34.06}},
        {'address': 'Redlands, California',
         'location': {'x': -117.18, 'y': 34.05},
         'score': 90,
         'attributes': {'City': 'Redlands', 'Region': 'California', 'Country': 'USA'}},
    ],
}


def reverse_answer(items):
    location = dict(items).get('location', '0,0').split(',')
    return {'address': {'Match_addr': '380 New York St, Redlands, California, 92373', 'City': 'Redlands',
                        'Region': 'California', 'CountryCode': 'USA', 'Postal': '92373',
                        'Address': '380 New York St', 'Neighborhood': 'North', 'Subregion': 'San Bernardino'},
            'location': {'x': float(location[0]), 'y': float(location[1] if len(location) > 1 else 0)}}


def encoding(word):
    return word if word in ('gzip', 'deflate', 'gzip-bomb', 'deflate-bomb') else ''


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def send(self, body, content_type, encoding=''):
        if encoding.endswith('-bomb'):
            return compression.send_zeros(self, encoding[:-5], BOMB_SIZE, content_type)
        if encoding:
            return compression.send_pieces(self, encoding, [compression.compressed(encoding, body)], content_type)
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parsed = urllib.parse.urlsplit(self.path)
        items = urllib.parse.parse_qsl(parsed.query, keep_blank_values=True)
        with _OUTPUT:
            sys.stdout.write(json.dumps({'path': parsed.path, 'query': parsed.query, 'items': items,
                                         'userAgent': self.headers.get('User-Agent', '')}) + '\n')
            sys.stdout.flush()
        values = dict(items)
        if parsed.path.endswith('/findAddressCandidates'):
            kind = values.get('singleLine', '')
            if kind == 'hang':
                time.sleep(60)
            body = b'{"candidates": [' if kind == 'broken' else json.dumps(CANDIDATES).encode()
            self.send(body, 'application/json', encoding(kind))
        elif parsed.path.endswith('/reverseGeocode'):
            self.send(json.dumps(reverse_answer(items)).encode(), 'application/json')
        elif parsed.path.endswith('/solve'):
            kind = values.get('token', '')
            if kind == 'hang':
                time.sleep(60)
            body = {'broken': b'{"routes": ', 'array': b'[]'}.get(kind, b'{"routes": {"features": []}}')
            self.send(body, 'application/json', encoding(kind))
        else:
            segment = parsed.path.strip('/').split('/')[0]
            self.send(png(COLOURS.get(segment, GRAY)), 'image/png', encoding(segment))


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def main():
    server = Server(('127.0.0.1', 0), Handler)
    sys.stdout.write(json.dumps({'port': server.server_address[1]}) + '\n')
    sys.stdout.flush()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == '__main__':
    main()
