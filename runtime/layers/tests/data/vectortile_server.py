#!/usr/bin/env python3
"""A local vector tile service for the layer tests, on a free port of 127.0.0.1: vectortile_server.py ROOT.

Prints {"main": <port>} on the first line, then one JSON line per request: {"path", "query", "headers"}.
Stops when its standard input closes.

  /<service>                       ROOT/<service>/service.json
  /<service>/tiles/L/R/C.pbf       ROOT/<service>/L/C/R.pbf, the z/x/y folders of ogr2ogr -f MVT
  /<service>/<name>                ROOT/<service>/<name>
  anything missing or outside ROOT 404
"""
import json
import os
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def answer(self, status, body, kind='application/octet-stream'):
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
        names = [urllib.parse.unquote(p) for p in parts.path.split('/') if p]
        if len(names) == 1:
            names.append('service.json')
        elif len(names) == 5 and names[1] == 'tiles' and names[4].endswith('.pbf'):
            names = [names[0], names[2], names[4][:-4], names[3] + '.pbf']
        root = os.path.realpath(self.server.root)
        target = os.path.realpath(os.path.join(root, *names)) if names else root
        if not target.startswith(root + os.sep) or not os.path.isfile(target):
            return self.answer(404, b'not found', 'text/plain')
        with open(target, 'rb') as handle:
            return self.answer(200, handle.read(), 'application/json' if target.endswith('.json') else
                               'application/x-protobuf')


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    server.root = sys.argv[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write(json.dumps({'main': server.server_address[1]}) + '\n')
    sys.stdout.flush()
    sys.stdin.read()
    server.shutdown()


if __name__ == '__main__':
    main()
