#!/usr/bin/env python3
"""Portals for the portal list's tests on 127.0.0.1, one per path prefix /v/<REST version>:
<prefix>/sharing/rest/portals/self answers a description, <prefix>/sharing/rest the version; the prefix
/locked asks for credentials (HTTP 401) and records any Authorization header it gets; /basic answers
as /v/3.10, its self description only with the Basic credentials ann:secret (401 otherwise).
With --tls it serves https with a self-signed certificate made by openssl.
Prints its port, then serves until the process that started it ends (five minutes at most).
Usage: portal_peer.py RECORD_FILE [--tls]"""
import base64
import http.server
import json
import os
import ssl
import subprocess
import sys
import tempfile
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
        if self.path.startswith("/basic/"):
            expected = "Basic " + base64.b64encode(b"ann:secret").decode()
            if "/portals/self" in self.path and self.headers.get("Authorization") != expected:
                return self.answer(401, {"error": "login"})
            parts = ["", "v", "3.10"] + parts[2:]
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
if "--tls" in sys.argv:
    with tempfile.TemporaryDirectory(prefix="portal-peer-") as folder:
        key = os.path.join(folder, "key.pem")
        certificate = os.path.join(folder, "certificate.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
parent = os.getppid()
deadline = time.time() + 300
while os.getppid() == parent and time.time() < deadline:
    time.sleep(0.2)
server.shutdown()
