#!/usr/bin/env python3
"""Local HTTP peer for the framework's request, portal and package tests.

Three listeners on 127.0.0.1, each on a free port: "main" and "other" (plain HTTP; "other" stands for
a second host) and "tls" (HTTPS with a self-signed certificate for CN=127.0.0.1 made with openssl).
The first line on stdout is {"main": port, "other": port, "tls": port}; after that
one JSON line per request received, written before the answer goes out:
    {"listener", "method", "path", "headers": [[name, value], ...], "bodySize", "bodySha256",
     "body" (base64, bodies up to 1 MiB), "parts" (multipart bodies, parsed with the email package)}
The server exits when its stdin closes.

Paths (every listener):
    /echo                   200 JSON of the request line and headers (HEAD: headers only)
    /status/<code>          that status with a short body (none for 204 and 304)
    /json, /badjson, /text  a JSON object, invalid JSON, plain text
    /large?size=N           N bytes, byte i being i % 251
    /redirect/<code>?to=U   that status with "Location: U" (relative or absolute)
    /loop                   302 to itself, relative, for ever
    /auth/<user>/<pass>     Basic authentication, realm "pallora"
    /drop                   closes the connection without an answer
    /slow?ms=N              200 "{}" after N ms (at most 20000), to hold a client while it waits
    /compressed/<enc>/<N>[/anything]  N zero bytes compressed as enc (gzip or deflate), sent with that
                            Content-Encoding whatever the request asked for, and chunked: a few MB on the
                            wire stand for gigabytes (a compression bomb); any path below it is the same
    /bing/Imagery/Metadata/<style>?key=K    Bing Maps imagery metadata: key "good-key" gives one resource
                                            (imageUrl /bing/tiles/{subdomain}/{quadkey}?mkt={culture} on this
                                            listener, subdomains t0-t3, zoom 1-19, the style in "style");
                                            any other key 401 with errorDetails
    anything else           200 "ok" (so uploads can be sent anywhere)
Portal, with --portal-root DIR, under any prefix followed by /sharing/rest:
    POST .../search                         form f, num, q, start, token -> {"results", "nextStart", ...}
                                            results: DIR/items/*.json in name order
    GET  .../content/items/<id>             DIR/items/<id>.json
    GET  .../content/items/<id>/data        DIR/data/<id>
    GET  .../content/items/<id>/info/<p>    DIR/info/<id>/<p>
    POST .../oauth2/token                   form grant_type "authorization_code" (code, client_id,
                                            redirect_uri) or "refresh_token" (refresh_token, client_id):
                                            {"access_token", "expires_in", "username"[, "refresh_token"]};
                                            code "bad" or refresh token "revoked": a 200 portal error;
                                            GET: 405. DIR/token.json {"expires_in", "username"} overrides.
    GET  .../oauth2/authorize/              the success page below (title "SUCCESS code=abc")
    POST .../portals/self                   with an issued token: the portal's description
    POST .../community/users/<name>         with an issued token: the user's description
    GET  .../community/users/<name>/info/<p> a small PNG
    POST .../content/users/<name>[/<folder>]/addItem          {"success", "id"}; title "error": a
                                            200 portal error; the fields are kept as the new item
                                            (owner <name>, access "private")
    POST .../content/users/<name>[/<folder>]/items/<id>/update|delete   {"success", "id"}; id
                                            "missing": 404; an update (URL-encoded or multipart) merges
                                            its text fields into a kept item and saves its file parts
                                            as DIR/uploads/<id>/<part name>
    POST .../content/items/<id>/addComment  {"success", "commentId"}
    POST .../content/items/<id>/share       {"itemId", "notSharedWith"}; sets a kept item's access from
                                            everyone/org ("public", "org" or "private")
    .../content/items/<id>                  a kept item first, else DIR/items/<id>.json
    POST .../content/users/<name>[/<folder>]/<id>               {"id", "owner"}
    /en/pallora/versions.json               DIR/versions.json, or {} when there is none
    /oauth/success, /oauth/denied           pages titled "SUCCESS code=abc", "Denied error=access_denied"
    POST /social/oauth2/token               the social feed's app-only token: Basic key:secret and
                                            grant_type client_credentials -> {"token_type", "access_token"}
    GET  /social/1.1/search/tweets.json     with "Bearer AAAA": {"statuses": [...]}; q "from:@empty" none,
                                            q "from:@broken" no JSON
    DIR/faults.json {"search"|"item"|"data"|"thumbnail"|"token"|"versions"|"add"|"update"|"comment"|
    "share": "500" | "drop" |
    "error:<message>"} makes that kind of request fail; the file is read on every request.
Feature service, with --feature-service FILE: /FeatureServer/... and /MapServer/... on "main" (see
featureservice.py).
Locator service, with --locator FILE: /locator/... on "main" (see locatorservice.py).
Mapping portal, with --mapping-portal DIR, under /portal/sharing/rest on every listener (the mapping
module's portal tests use the "tls" one). Every request is a POST of a URL-encoded form with f=json and,
once signed in, token; a token that was not issued here answers {"error": {"code": 498, ...}}.
    | path                                        | answer                                              |
    |---------------------------------------------|-----------------------------------------------------|
    | /oauth2/token (grant_type password,         | {access_token, expires_in, username[, refresh_token]};|
    |   authorization_code, refresh_token)        | DIR/accounts.json {"name": "password"}; else error  |
    | /portals/self                               | DIR/self.json (user.username when signed in)        |
    | /community/users/<name>                     | DIR/users/<name>.json, the user with privileges     |
    | /search (q, start, num, sortField,          | total, start, num, nextStart (-1 at the end),       |
    |   sortOrder, bbox); /community/groups (same) | results: DIR/items/*.json or DIR/groups/*.json    |
    |                                             | matching q's owner:, group:, id:, title:, type:     |
    | /community/groups/<id>/users                | {admins, users} from DIR/groupusers/<id>.json      |
    | /content/items/<id>, .../comments,          | the item; {comments}; {admin, member, other}        |
    |   .../groups; .../addComment, .../addRating | (DIR/comments/<id>.json, DIR/itemgroups/<id>.json); |
    |                                             | {success}                                           |
    | /content/items/<id>/data                    | the bytes of DIR/data/<id>; none: an error object   |
    | /content/items/<id>/relatedItems            | {relatedItems}: the items DIR/related/<id>.json     |
    |   (relationshipType)                        | names under the relationship type, in order         |
    | /content/users/<name>[/<folderId>]          | folders (DIR/folders/<name>.json), items (owner     |
    |                                             | <name>, "folderId" equal to <folderId> or missing)  |
    | /content/users/<name>/ + addItem,           | {success}; createFolder also gives {folder} (title  |
    |   (refused unless <name> is signed in and    |   "taken": an error object); an added item, and the |
    |   has createItem, when privileges are listed) |   text of an add or update, read back as item/data; |
    |                                             |   an update of another's added item is refused (403)|
    |   items/<id>/update (text), items/<id>/     | "taken": an error object), moveItems {results}      |
    |   delete, items/<id>/move, moveItems,       | (id "locked" fails), share {notSharedWith} (group   |
    |   createFolder (title), <folderId>/delete,  | "closed" fails), unshare {notUnsharedFrom}          |
    |   items/<id>/share, items/<id>/unshare      |                                                     |
    A multipart form (an upload) counts as the form of its text parts; its file parts are in the log.
    DIR/faults.json {"<path after /sharing/rest>": "<status>" | "drop" | "badjson" |
    "error:<code>:<message>"} makes that request fail; read on every request. The q of a search also
    matches a fixture's "q" member exactly when it has one.
Tiled map services, always: /TiledServer... on every listener (see tiledservice.py).
Vector tile services, always: /VectorTileServer... on every listener (see vectortileservice.py).
Files, with --files DIR:
    GET  /files/<name>[?query]             DIR/<name> (the query is ignored), text/xml for .xml; 404 when
                                            missing; names may not leave DIR
OGC services, with --files DIR (query keys in any case):
    GET  /ogc/<name>?REQUEST=GetMap        an opaque red PNG of WIDTH x HEIGHT (at most 4096 each)
    GET  /ogc/<name>?REQUEST=GetTile       an opaque blue 256 x 256 PNG
    GET  /ogc/tiles/<anything>             the same tile (for REST templates)
    GET  /ogc/<name>[?other query]         DIR/<name>, as /files/
    GET  /mapserv/<name>.map?<query>       what MapServer's mapserv (cgi-mapserver) answers for the mapfile
                                            DIR/<name>.map and the query (capabilities, GetMap,
                                            GetFeatureInfo), with its Content-Type
"""

import argparse
import base64
import email.parser
import email.policy
import hashlib
import json
import os
import re
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compression  # noqa: E402 - beside this script
import tiledservice  # noqa: E402 - beside this script
import vectortileservice  # noqa: E402 - beside this script

PRINT_LOCK = threading.Lock()
# What the listeners share: the access tokens issued, so that any listener accepts them.
SHARED = {"issued": 0, "tokens": set(), "items": 0, "added": {}, "comments": {}, "folders": 0}
BODY_LIMIT = 1 << 20


def emit(record):
    with PRINT_LOCK:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


def solid_png(width, height, rgb):
    """An opaque RGB PNG of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(row * height))
        + chunk(b"IEND", b"")
    )


def pattern(size):
    block = bytes(i % 251 for i in range(251 * 4000))
    sent = 0
    while sent < size:
        chunk = block[: min(len(block), size - sent)]
        sent += len(chunk)
        yield chunk


def blob_fields(data):
    fields = {"bodySize": len(data), "bodySha256": hashlib.sha256(data).hexdigest()}
    if len(data) <= BODY_LIMIT:
        fields["body"] = base64.b64encode(data).decode("ascii")
    return fields


def parse_multipart(content_type, body):
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body
    )
    if not message.is_multipart():
        return None
    parts = []
    for part in message.iter_parts():
        data = part.get_payload(decode=True) or b""
        entry = {
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_param("filename", header="content-disposition"),
            "contentType": part.get_content_type(),
            "headers": [[k, str(v)] for k, v in part.items()],
        }
        entry.update(blob_fields(data))
        parts.append(entry)
    return parts


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "PalloraTestPeer/1.0"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    # Every method goes through one place.
    def do_GET(self):
        self.handle_any()

    do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_GET

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        data = b""
        while len(data) < length:
            chunk = self.rfile.read(min(1 << 20, length - len(data)))
            if not chunk:
                break
            data += chunk
        return data

    def handle_any(self):
        body = self.read_body()
        record = {
            "listener": self.server.name,
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
        }
        record.update(blob_fields(body))
        content_type = self.headers.get("Content-Type", "")
        if content_type.startswith("multipart/"):
            record["parts"] = parse_multipart(content_type, body)
        emit(record)
        self.body = body
        self.route()

    def send(self, status, data=b"", content_type="text/plain", headers=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        if status in (204, 304):
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def send_json(self, value, status=200):
        self.send(status, json.dumps(value).encode(), "application/json")

    def file(self, name):
        root = os.path.realpath(self.server.files_root)
        target = os.path.realpath(os.path.join(root, urllib.parse.unquote(name)))
        if not target.startswith(root + os.sep) or not os.path.isfile(target):
            return self.send(404, b"no such file")
        with open(target, "rb") as handle:
            data = handle.read()
        return self.send(200, data, "text/xml" if target.endswith(".xml") else "application/octet-stream")

    def ogc(self, name, query):
        upper = {key.upper(): values[0] for key, values in query.items()}
        request = upper.get("REQUEST", "").lower()
        if request == "getmap":
            width = max(1, min(4096, int(upper.get("WIDTH", "1"))))
            height = max(1, min(4096, int(upper.get("HEIGHT", "1"))))
            return self.send(200, solid_png(width, height, (255, 0, 0)), "image/png")
        if request == "gettile" or name.startswith("tiles/"):
            return self.send(200, solid_png(256, 256, (0, 0, 255)), "image/png")
        return self.file(name)

    def mapserv(self, name, query):
        # MapServer's CGI program answers for a mapfile of DIR: a real WMS.
        root = os.path.realpath(self.server.files_root)
        mapfile = os.path.realpath(os.path.join(root, urllib.parse.unquote(name)))
        if not mapfile.startswith(root + os.sep) or not mapfile.endswith(".map") or not os.path.isfile(mapfile):
            return self.send(404, b"no such mapfile")
        with tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "mapserver.conf")
            with open(config, "w") as handle:
                handle.write('CONFIG\n  ENV\n    MS_MAP_PATTERN "."\n  END\nEND\n')
            environment = dict(os.environ, MAPSERVER_CONFIG_FILE=config, REQUEST_METHOD="GET",
                               QUERY_STRING=query + "&map=" + urllib.parse.quote(mapfile))
            try:
                output = subprocess.run(["mapserv"], env=environment, capture_output=True, timeout=60).stdout
            except (OSError, subprocess.TimeoutExpired) as error:
                return self.send(500, str(error).encode())
        head, _, body = output.replace(b"\r\n", b"\n").partition(b"\n\n")
        kind = "text/plain"
        for line in head.split(b"\n"):
            if line.lower().startswith(b"content-type:"):
                kind = line.split(b":", 1)[1].strip().decode()
        return self.send(200, body, kind)

    def bing_metadata(self, style, query):
        if query.get("key", [""])[0] != "good-key":
            return self.send_json(
                {
                    "authenticationResultCode": "InvalidCredentials",
                    "errorDetails": ["Access was denied. You may have entered your credentials incorrectly."],
                    "resourceSets": [],
                    "statusCode": 401,
                    "statusDescription": "Unauthorized",
                },
                401,
            )
        host = "http://127.0.0.1:%d" % self.server.server_address[1]
        resource = {
            "imageUrl": host + "/bing/tiles/{subdomain}/{quadkey}?mkt={culture}",
            "imageUrlSubdomains": ["t0", "t1", "t2", "t3"],
            "imageWidth": 256,
            "imageHeight": 256,
            "zoomMin": 1,
            "zoomMax": 19,
            "style": style,
        }
        return self.send_json(
            {"authenticationResultCode": "ValidCredentials", "resourceSets": [{"resources": [resource]}],
             "statusCode": 200}
        )

    def drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def route(self):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        query = urllib.parse.parse_qs(url.query)
        if (path == "/locator" or path.startswith("/locator/")) and getattr(self.server, "locator", None):
            return self.server.locator.handle(self, path, self.body)
        if path.startswith("/TiledServer") and tiledservice.handle(self, path):
            return
        if path.startswith("/VectorTileServer") and vectortileservice.handle(self, path):
            return None
        if (path in ("/FeatureServer", "/MapServer") or path.startswith(("/FeatureServer/", "/MapServer/"))) \
                and self.server.feature_service:
            return self.server.feature_service.handle(self, path, self.body)
        if path.startswith("/portal/sharing/rest/") and self.server.mapping_root:
            return MappingPortal(self).route(path[len("/portal/sharing/rest") :])
        if path.startswith("/files/") and self.server.files_root:
            return self.file(path[len("/files/") :])
        if path.startswith("/mapserv/") and self.server.files_root:
            return self.mapserv(path[len("/mapserv/") :], url.query)
        if path.startswith("/ogc/") and self.server.files_root:
            return self.ogc(path[len("/ogc/") :], query)
        if "/sharing/rest/" in path and self.server.portal_root:
            return self.portal(path[path.index("/sharing/rest/") + len("/sharing/rest") :])
        if path.startswith("/bing/Imagery/Metadata/"):
            return self.bing_metadata(path.rsplit("/", 1)[1], query)
        if path == "/echo":
            return self.send_json(
                {"method": self.command, "path": self.path, "headers": dict(self.headers.items())}
            )
        if path.startswith("/status/"):
            code = int(path.split("/")[2])
            return self.send(code, ("status %d" % code).encode())
        if path == "/json":
            return self.send_json({"a": 1, "b": "x", "list": [1, 2], "n": None})
        if path == "/badjson":
            return self.send(200, b"{not json", "application/json")
        if path == "/text":
            return self.send(200, "h\u00e9llo".encode(), "text/plain; charset=utf-8")
        if path == "/large":
            size = int(query.get("size", ["0"])[0])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for chunk in pattern(size):
                self.wfile.write(chunk)
            return
        if path.startswith("/redirect/"):
            code = int(path.split("/")[2])
            return self.send(code, b"redirecting", headers={"Location": query.get("to", ["/echo"])[0]})
        if path == "/loop":
            return self.send(302, b"again", headers={"Location": "/loop"})
        if path.startswith("/auth/"):
            _, _, user, password = path.split("/", 3)
            expected = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
            if self.headers.get("Authorization") != expected:
                return self.send(401, b"who are you", headers={"WWW-Authenticate": 'Basic realm="pallora"'})
            return self.send(200, ("welcome %s" % user).encode())
        if path.startswith("/compressed/"):
            encoding, size = path.split("/")[2:4]
            return compression.send_zeros(self, encoding, int(size), "application/json")
        if path == "/slow":
            time.sleep(min(20000, int(query.get("ms", ["1000"])[0])) / 1000)
            return self.send_json({})
        if path == "/drop":
            return self.drop()
        if path == "/en/pallora/versions.json" and self.server.portal_root:
            if self.fault("versions"):
                return
            data = self.portal_file("versions.json")
            return self.send(200, data if data is not None else b"{}", "application/json")
        if path == "/social/oauth2/token":
            return self.social_token()
        if path == "/social/1.1/search/tweets.json":
            return self.social_search(query)
        if path == "/oauth/success":
            return self.page("SUCCESS code=abc")
        if path == "/oauth/denied":
            return self.page("Denied error=access_denied")
        return self.send(200, b"ok")

    # The social feed's app-only sign-in: key "key", secret "secret" give the bearer token "AAAA".
    def social_token(self):
        form = self.form()
        expected = "Basic " + base64.b64encode(b"key:secret").decode()
        if self.headers.get("Authorization") != expected or form.get("grant_type") != "client_credentials":
            return self.send(403, b'{"errors": [{"code": 99}]}', "application/json")
        return self.send_json({"token_type": "bearer", "access_token": "AAAA"})

    # Posts of an account: "from:@empty" has none, "from:@broken" answers no JSON.
    def social_search(self, query):
        if self.headers.get("Authorization") != "Bearer AAAA":
            return self.send(401, b'{"errors": [{"code": 89}]}', "application/json")
        q = query.get("q", [""])[0]
        if q == "from:@empty":
            return self.send_json({"statuses": [], "search_metadata": {}})
        if q == "from:@broken":
            return self.send(200, b"{not json", "application/json")
        statuses = [{"id_str": "2", "text": "second", "user": {"screen_name": q[6:]}},
                    {"id_str": "1", "text": "first", "user": {"screen_name": q[6:]}}]
        return self.send_json({"statuses": statuses})

    def page(self, title):
        html = "<html><head><title>%s</title></head><body><p>%s</p></body></html>" % (title, title)
        return self.send(200, html.encode(), "text/html; charset=utf-8")

    # Portal -----------------------------------------------------------------------------------------
    def fault(self, kind):
        try:
            with open(os.path.join(self.server.portal_root, "faults.json")) as f:
                faults = json.load(f)
        except (OSError, ValueError):
            return False
        fault = faults.get(kind)
        if not fault:
            return False
        if fault == "drop":
            self.drop()
        elif fault.startswith("error:"):
            self.send_json({"error": {"code": 400, "message": fault[6:], "details": []}})
        else:
            self.send(int(fault), b"portal failure")
        return True

    def portal_file(self, *parts):
        root = os.path.realpath(self.server.portal_root)
        path = os.path.realpath(os.path.join(root, *parts))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def settings(self, name):
        data = self.portal_file(name)
        try:
            return json.loads(data) if data else {}
        except ValueError:
            return {}

    def form(self):
        fields = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if self.command in ("POST", "PUT"):
            fields.update(urllib.parse.parse_qs(self.body.decode("utf-8", "replace")))
        return {k: v[0] for k, v in fields.items()}

    def portal_error(self, code, message):
        return self.send_json({"error": {"code": code, "message": message, "details": []}})

    def token(self):
        if self.fault("token"):
            return
        if self.command != "POST":
            return self.send_json({"error": {"code": 405, "message": "POST only"}}, 405)
        form = self.form()
        overrides = self.settings("token.json")
        grant = form.get("grant_type", "")
        answer = {"expires_in": overrides.get("expires_in", 1800), "username": overrides.get("username", "alice")}
        if grant == "authorization_code":
            if not form.get("code") or form.get("code") == "bad" or not form.get("client_id"):
                return self.portal_error(400, "Invalid authorization code")
            answer["refresh_token"] = "rt-secret-" + form["code"]
        elif grant == "refresh_token":
            if not form.get("refresh_token") or form.get("refresh_token") == "revoked":
                return self.portal_error(498, "Invalid refresh token")
        else:
            return self.portal_error(400, "Unsupported grant type")
        with PRINT_LOCK:
            self.server.shared["issued"] += 1
            answer["access_token"] = "at-%d" % self.server.shared["issued"]
            self.server.shared["tokens"].add(answer["access_token"])
        return self.send_json(answer)

    def signed_in(self):
        return self.form().get("token") in self.server.shared["tokens"]

    def user_content(self, segments):
        # segments: ["", "content", "users", name, ...rest]
        name = urllib.parse.unquote(segments[3])
        rest = segments[4:]
        if rest and rest[-1] == "addItem":
            if self.fault("add"):
                return
            form = self.form()
            if form.get("title") == "error":
                return self.portal_error(400, "Item could not be added")
            with PRINT_LOCK:
                self.server.shared["items"] += 1
                item_id = "item%04d" % self.server.shared["items"]
                item = {k: v for k, v in form.items() if k not in ("token", "f")}
                item.update({"id": item_id, "owner": name, "access": "private"})
                self.server.shared["added"][item_id] = item
            return self.send_json({"success": True, "id": item_id, "folder": rest[0] if len(rest) > 1 else ""})
        if len(rest) >= 3 and rest[-3] == "items" and rest[-1] in ("update", "delete"):
            item_id = rest[-2]
            if item_id == "missing":
                return self.send(404, b"not found")
            if rest[-1] == "update":
                if self.fault("update"):
                    return
                self.keep_update(item_id)
            return self.send_json({"success": True, "id": item_id})
        if rest:
            return self.send_json({"id": rest[-1], "owner": name})
        return self.send_json({"username": name, "items": []})

    # The text fields and file parts of an update: fields merge into a kept item, files go to disk.
    def keep_update(self, item_id):
        fields = {}
        content_type = self.headers.get("Content-Type", "")
        if content_type.startswith("multipart/"):
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + self.body)
            folder = os.path.join(self.server.portal_root, "uploads", os.path.basename(item_id))
            for part in message.iter_parts() if message.is_multipart() else []:
                name = part.get_param("name", header="content-disposition") or ""
                data = part.get_payload(decode=True) or b""
                if part.get_param("filename", header="content-disposition") is not None:
                    os.makedirs(folder, exist_ok=True)
                    with open(os.path.join(folder, os.path.basename(name) or "part"), "wb") as f:
                        f.write(data)
                else:
                    fields[name] = data.decode("utf-8", "replace")
        else:
            fields = self.form()
        with PRINT_LOCK:
            item = self.server.shared["added"].setdefault(item_id, {"id": item_id, "access": "private"})
            item.update({k: v for k, v in fields.items() if k not in ("token", "f", "file", "thumbnail")})

    def item_action(self, item_id, action):
        if action == "addComment":
            if self.fault("comment"):
                return
            return self.send_json({"success": True, "commentId": "c-" + item_id})
        if self.fault("share"):
            return
        form = self.form()
        access = "public" if form.get("everyone") == "true" else "org" if form.get("org") == "true" else "private"
        with PRINT_LOCK:
            if item_id in self.server.shared["added"]:
                self.server.shared["added"][item_id]["access"] = access
        return self.send_json({"itemId": item_id, "notSharedWith": []})

    def portal(self, rest):
        segments = rest.split("/")
        if rest == "/oauth2/token":
            return self.token()
        if rest.startswith("/oauth2/authorize"):
            return self.page("SUCCESS code=abc")
        if rest == "/portals/self":
            if not self.signed_in():
                return self.portal_error(498, "Invalid token")
            return self.send_json({"isPortal": False, "id": "org123", "name": "Local portal",
                                   "urlKey": "local"})
        if len(segments) >= 4 and segments[1] == "community" and segments[2] == "users":
            name = urllib.parse.unquote(segments[3])
            if len(segments) >= 6 and segments[4] == "info":
                png = base64.b64decode(
                    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")
                return self.send(200, png, "image/png")
            if not self.signed_in():
                return self.portal_error(498, "Invalid token")
            return self.send_json({"username": name, "fullName": "Alice Example", "firstName": "Alice",
                                   "lastName": "Example", "email": name + "@example.invalid",
                                   "orgId": "org123", "thumbnail": "me.png"})
        if len(segments) >= 4 and segments[1] == "content" and segments[2] == "users":
            return self.user_content(segments)
        if rest == "/search":
            if self.fault("search"):
                return
            form = urllib.parse.parse_qs(self.body.decode("utf-8"))
            start = int(form.get("start", ["1"])[0])
            num = int(form.get("num", ["10"])[0])
            folder = os.path.join(self.server.portal_root, "items")
            names = sorted(n for n in os.listdir(folder) if n.endswith(".json")) if os.path.isdir(folder) else []
            items = []
            for name in names:
                with open(os.path.join(folder, name)) as f:
                    items.append(json.load(f))
            page = items[start - 1 : start - 1 + num]
            next_start = start + num if start - 1 + num < len(items) else -1
            return self.send_json(
                {"total": len(items), "start": start, "num": num, "nextStart": next_start, "results": page}
            )
        if len(segments) >= 4 and segments[1] == "content" and segments[2] == "items":
            item_id = urllib.parse.unquote(segments[3])
            if len(segments) == 4:
                if self.fault("item"):
                    return
                with PRINT_LOCK:
                    kept = self.server.shared["added"].get(item_id)
                    kept = dict(kept) if kept else None
                if kept is not None:
                    return self.send_json(kept)
                data = self.portal_file("items", item_id + ".json")
                if data is None:
                    return self.send_json({"error": {"code": 400, "message": "Item does not exist"}})
                return self.send(200, data, "application/json")
            if len(segments) == 5 and segments[4] in ("addComment", "share"):
                return self.item_action(item_id, segments[4])
            if segments[4] == "data":
                if self.fault("data"):
                    return
                data = self.portal_file("data", item_id)
            elif segments[4] == "info":
                if self.fault("thumbnail"):
                    return
                data = self.portal_file("info", item_id, *segments[5:])
            else:
                data = None
            if data is None:
                return self.send(404, b"not found")
            return self.send(200, data, "application/octet-stream")
        return self.send(404, b"not found")


class MappingPortal:
    """The mapping module's portal (see the table at the top)."""

    def __init__(self, handler):
        self.h = handler
        self.root = handler.server.mapping_root
        self.shared = handler.server.shared
        content_type = handler.headers.get("Content-Type", "")
        # A multipart form's text parts are its fields; its file parts are only logged.
        self.files = {}
        if content_type.startswith("multipart/"):
            parts = parse_multipart(content_type, handler.body) or []
            self.form = {p["name"]: base64.b64decode(p.get("body", "")).decode("utf-8", "replace")
                         for p in parts if p["filename"] is None}
            self.files = {p["name"]: base64.b64decode(p.get("body", "")) for p in parts if p["filename"] is not None}
            return
        self.form = urllib.parse.parse_qs(handler.body.decode("utf-8", "replace"), keep_blank_values=True)
        self.form = {k: v[0] for k, v in self.form.items()}

    def load(self, *parts, default=None):
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, *parts))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return default
        with open(path) as f:
            return json.load(f)

    def folder(self, name):
        folder = os.path.join(self.root, name)
        if not os.path.isdir(folder):
            return []
        entries = []
        for entry in sorted(os.listdir(folder)):
            if entry.endswith(".json"):
                with open(os.path.join(folder, entry)) as f:
                    entries.append(json.load(f))
        return entries

    def reply(self, value):
        return self.h.send_json(value)

    def error(self, code, message):
        return self.reply({"error": {"code": code, "message": message, "details": []}})

    def fault(self, rest):
        faults = self.load("faults.json", default={})
        fault = faults.get(rest)
        if not fault:
            return False
        if fault == "drop":
            self.h.drop()
        elif fault == "badjson":
            self.h.send(200, b"{not json", "application/json")
        elif fault.startswith("error:"):
            _, code, message = fault.split(":", 2)
            self.error(int(code), message)
        else:
            self.h.send(int(fault), b"portal failure")
        return True

    def user(self):
        token = self.form.get("token")
        with PRINT_LOCK:
            return self.shared.get("mapping_tokens", {}).get(token)

    def route(self, rest):
        if self.h.command != "POST":
            return self.h.send_json({"error": {"code": 405, "message": "POST only"}}, 405)
        if self.fault(rest):
            return
        if "token" in self.form and self.user() is None:
            return self.error(498, "Invalid token.")
        segments = [urllib.parse.unquote(s) for s in rest.split("/")[1:]]
        if rest == "/oauth2/token":
            return self.token()
        if rest == "/portals/self":
            answer = self.load("self.json", default={})
            if self.user():
                answer["user"] = {"username": self.user()}
            return self.reply(answer)
        if segments[:2] == ["community", "users"] and len(segments) == 3:
            found = self.load("users", segments[2] + ".json")
            return self.reply(found) if found is not None else self.error(400, "User does not exist")
        if rest == "/search":
            return self.search(self.folder("items"), ("owner", "group", "id", "type"))
        if rest == "/community/groups":
            return self.search(self.folder("groups"), ("owner", "title", "id"))
        if segments[:2] == ["community", "groups"] and len(segments) == 4 and segments[3] == "users":
            return self.reply(self.load("groupusers", segments[2] + ".json", default={"admins": [], "users": []}))
        if segments[:2] == ["content", "items"] and len(segments) >= 3:
            return self.item(segments[2], segments[3:])
        if segments[:2] == ["content", "users"] and len(segments) >= 3:
            return self.content(segments[2], segments[3:])
        return self.h.send(404, b"not found")

    def token(self):
        grant = self.form.get("grant_type", "")
        accounts = self.load("accounts.json", default={})
        answer = {"expires_in": 1800}
        if grant == "password":
            name = self.form.get("username", "")
            if name not in accounts or accounts[name] != self.form.get("password"):
                return self.error(400, "Invalid username or password.")
            answer["username"] = name
        elif grant == "authorization_code":
            if not self.form.get("code") or self.form.get("code") == "bad" or not self.form.get("client_id"):
                return self.error(400, "Invalid authorization code")
            answer["username"] = next(iter(accounts), "alice")
            answer["refresh_token"] = "mrt-" + self.form["code"]
        elif grant == "refresh_token":
            if self.form.get("refresh_token", "") in ("", "revoked"):
                return self.error(498, "Invalid refresh token")
            answer["username"] = next(iter(accounts), "alice")
        else:
            return self.error(400, "Unsupported grant type")
        with PRINT_LOCK:
            self.shared["issued"] += 1
            answer["access_token"] = "mt-%d" % self.shared["issued"]
            self.shared.setdefault("mapping_tokens", {})[answer["access_token"]] = answer["username"]
        return self.reply(answer)

    def search(self, entries, keys):
        q = self.form.get("q", "")
        criteria = {}
        for key in keys:
            found = re.findall(key + r':"((?:[^"\\]|\\.)*)"', q)
            if found:
                criteria[key] = [v.replace('\\"', '"').replace("\\\\", "\\") for v in found]
        matched = []
        for entry in entries:
            if "q" in entry:
                if entry["q"] == q:
                    matched.append({k: v for k, v in entry.items() if k != "q"})
                continue
            fields = {"owner": [entry.get("owner")], "title": [entry.get("title")], "id": [entry.get("id")],
                      "type": [entry.get("type")], "group": entry.get("groups", [])}
            if all(any(v in fields[key] for v in values) for key, values in criteria.items()):
                matched.append({k: v for k, v in entry.items() if k != "groups"})
        start = int(self.form.get("start", "1") or 1)
        num = int(self.form.get("num", "10") or 10)
        page = matched[start - 1 : start - 1 + num]
        next_start = start + num if start - 1 + num < len(matched) else -1
        return self.reply({"total": len(matched), "start": start, "num": len(page), "nextStart": next_start,
                           "results": page})

    def stored(self, item_id):
        """An item added or updated here: {"item", "data", "thumbnail"}, or None."""
        with PRINT_LOCK:
            return dict(self.shared.setdefault("mapping_added", {}).get(item_id, {})) or None

    def may_create(self, name):
        privileges = (self.load("users", name + ".json", default={}) or {}).get("privileges")
        return privileges is None or any(p.get("typeName") == "createItem" for p in privileges)

    def item(self, item_id, rest):
        kept = self.stored(item_id)
        found = kept["item"] if kept and "item" in kept else self.load("items", item_id + ".json")
        if found is None:
            return self.error(400, "Item does not exist or is inaccessible.")
        if not rest:
            return self.reply({k: v for k, v in found.items() if k != "groups"})
        action = rest[0]
        if action == "comments":
            comments = self.load("comments", item_id + ".json", default={"comments": []})["comments"]
            with PRINT_LOCK:
                comments = comments + self.shared["comments"].get(item_id, [])
            return self.reply({"comments": comments})
        if action == "addComment":
            owner = self.user() or "anonymous"
            with PRINT_LOCK:
                kept = self.shared["comments"].setdefault(item_id, [])
                comment = {"id": "c%d" % (len(kept) + 1), "comment": self.form.get("comment", ""),
                           "created": 1700000000000, "owner": owner}
                kept.append(comment)
            return self.reply({"success": True, "commentId": comment["id"]})
        if action == "addRating":
            return self.reply({"success": True})
        if action == "relatedItems":
            names = self.load("related", item_id + ".json", default={}).get(self.form.get("relationshipType"), [])
            related = [self.load("items", os.path.basename(str(n)) + ".json") for n in names]
            return self.reply({"relatedItems": [r for r in related if r is not None]})
        if action == "groups":
            return self.reply(self.load("itemgroups", item_id + ".json",
                                        default={"admin": [], "member": [], "other": []}))
        if action == "data" and kept and "data" in kept:
            return self.h.send(200, kept["data"].encode("utf-8"), "application/json")
        if action == "data":
            path = os.path.join(os.path.realpath(self.root), "data", os.path.basename(item_id))
            if not os.path.isfile(path):
                return self.error(400, "Item has no data.")
            with open(path, "rb") as f:
                return self.h.send(200, f.read(), "application/octet-stream")
        return self.h.send(404, b"not found")

    def content(self, name, rest):
        if not self.user():
            return self.error(403, "You do not have permissions to access this resource or perform this operation.")
        items = [i for i in self.folder("items") if i.get("owner") == name]
        if not rest:
            return self.reply({"username": name, "folders": self.load("folders", name + ".json", default=[]),
                               "items": [i for i in items if not i.get("folderId")]})
        action = rest[-1]
        if action == "addItem":
            if self.user() != name or not self.may_create(name):
                return self.error(403, "You do not have permissions to access this resource or perform this operation.")
            with PRINT_LOCK:
                self.shared["items"] += 1
                item_id = "new%04d" % self.shared["items"]
                # Kept, so that the item reads back: its description, data and thumbnail.
                item = {"id": item_id, "owner": name, "folderId": rest[0] if len(rest) > 1 else ""}
                for key in ("title", "type", "snippet", "description"):
                    item[key] = self.form.get(key, "")
                for key in ("tags", "typeKeywords"):
                    item[key] = [t for t in self.form.get(key, "").split(",") if t]
                entry = {"item": item, "data": self.form.get("text", "")}
                if "thumbnail" in self.files:
                    entry["thumbnail"] = self.files["thumbnail"]
                self.shared.setdefault("mapping_added", {})[item_id] = entry
            return self.reply({"success": True, "id": item_id, "folder": rest[0] if len(rest) > 1 else ""})
        if action == "createFolder":
            title = self.form.get("title", "")
            if title == "taken":
                return self.error(400, "Folder title is not available.")
            with PRINT_LOCK:
                self.shared["folders"] += 1
                folder_id = "f%04d" % self.shared["folders"]
            return self.reply({"success": True, "folder": {"id": folder_id, "title": title,
                                                           "username": name, "created": 1700000000000}})
        if action == "moveItems":
            ids = [i for i in self.form.get("items", "").split(",") if i]
            results = [{"itemId": i, "success": i != "locked"} if i != "locked" else
                       {"itemId": i, "success": False, "error": {"code": 400, "message": "Item is locked."}}
                       for i in ids]
            return self.reply({"results": results})
        if action in ("share", "unshare"):
            groups = [g for g in self.form.get("groups", "").split(",") if g]
            failed = [g for g in groups if g == "closed"]
            key = "notSharedWith" if action == "share" else "notUnsharedFrom"
            return self.reply({"itemId": rest[-2] if len(rest) >= 2 else "", key: failed})
        if action == "update" and len(rest) >= 2:
            item_id = rest[-2]
            kept = self.stored(item_id)
            if kept and "item" in kept and kept["item"]["owner"] != self.user():
                return self.error(403, "You do not have permissions to access this resource or perform this operation.")
            if "text" in self.form:
                with PRINT_LOCK:
                    self.shared.setdefault("mapping_added", {}).setdefault(item_id, {})["data"] = self.form["text"]
        if action in ("update", "delete", "move"):
            return self.reply({"success": True, "itemId": rest[-2] if len(rest) >= 2 else ""})
        if len(rest) == 1:
            return self.reply({"username": name, "folders": [],
                               "items": [i for i in items if i.get("folderId") == rest[0]]})
        return self.h.send(404, b"not found")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, name, portal_root, context=None, files_root="", mapping_root="", feature_service=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.feature_service = feature_service
        self.name = name
        self.mapping_root = mapping_root
        self.portal_root = portal_root
        self.files_root = files_root
        self.context = context
        self.shared = SHARED

    def server_bind(self):
        # The base class looks up the host's full name, which can take seconds; nothing here needs it.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def get_request(self):
        connection, address = super().get_request()
        if self.context:
            connection = self.context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, address

    def finish_request(self, request, client_address):
        if self.context:
            try:
                request.do_handshake()
            except (ssl.SSLError, OSError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    certificate = os.path.join(folder, "certificate.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-days", "2", "-subj", "/CN=127.0.0.1",
         "-keyout", key, "-out", certificate],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    return key, certificate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--portal-root", default="")
    parser.add_argument("--files", default="")
    parser.add_argument("--feature-service", default="")
    parser.add_argument("--mapping-portal", default="")
    parser.add_argument("--locator", default="")
    arguments = parser.parse_args()
    feature_service = None
    if arguments.feature_service:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import featureservice  # noqa: E402 - beside this script, only when asked for

        feature_service = featureservice.FeatureService(arguments.feature_service)

    # The context keeps the key in memory: nothing of it needs to stay on disk.
    with tempfile.TemporaryDirectory(prefix="pallora-peer-") as folder:
        key, certificate = make_certificate(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)

    servers = {
        "main": Server("main", arguments.portal_root, files_root=arguments.files,
                       mapping_root=arguments.mapping_portal, feature_service=feature_service),
        "other": Server("other", arguments.portal_root, files_root=arguments.files,
                        mapping_root=arguments.mapping_portal),
        "tls": Server("tls", arguments.portal_root, context, arguments.files, arguments.mapping_portal),
    }
    if arguments.locator:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import locatorservice  # noqa: E402 - beside this script, only when asked for

        servers["main"].locator = locatorservice.LocatorService(arguments.locator)
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    emit({name: server.server_address[1] for name, server in servers.items()})

    # The test holds our stdin open; when it goes, so do we.
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
