#!/usr/bin/env python3
"""Portals for the portal list's tests on 127.0.0.1, one per path prefix /v/<REST version>:
<prefix>/sharing/rest/portals/self answers a description, <prefix>/sharing/rest the version; the prefix
/locked asks for credentials (HTTP 401) and records any Authorization header it gets.
Prints its port, then serves until the process that started it ends (five minutes at most). Usage: portal_peer.py RECORD_FILE"""
import http.server
import json
import sys
import os
import threading
import time

record = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, code, body):
        data = json.dumps(body).encode()
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        if code == 401:
            self.send_header("WWW-Authenticate", 'Basic realm="portal"')
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        if length:
            self.rfile.read(length)
        with open(record, "a") as out:
            out.write("%s %s %s\n" % (self.command, self.path, self.headers.get("Authorization", "-")))
        parts = self.path.split("/")
        if self.path.startswith("/locked/"):
            return self.answer(401, {"error": "login"})
        if len(parts) > 3 and parts[1] == "v":
            version = parts[2]
            rest = "/" + "/".join(parts[3:])
            if rest.startswith("/sharing/rest/portals/self"):
                return self.answer(200, {"name": "", "portalName": "Test Portal", "isPortal": True,
                                         "supportsOAuth": False})
            if rest.startswith("/sharing/rest/info"):
                return self.answer(200, {"owningSystemUrl": ""})
            if rest.startswith("/sharing/rest"):
                return self.answer(200, {"currentVersion": version} if version != "none" else {})
        return self.answer(404, {})

    do_POST = do_GET


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
parent = os.getppid()
deadline = time.time() + 300
while os.getppid() == parent and time.time() < deadline:
    time.sleep(0.2)
server.shutdown()
