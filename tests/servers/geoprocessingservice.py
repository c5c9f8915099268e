"""Geoprocessing service for the tests: a few honest tools over the JSON protocol of the mapping core's
geoprocessing tasks, on a free port of 127.0.0.1.

Prints {"main": port} as its first line, then one JSON line per request received:
{"method", "path", "headers": [[name, value]], "body" (base64)}. Ends when its standard input closes.

Tools, under /tools/<name>:
    add      async; inputs a, b (double, default a = 1.5) -> sum (double)
    echo     sync;  one input per value kind -> the same values back under the same names
    count    async; features (features) -> count (long) of the rows received
    file     async; name (string) -> file (dataFile) at /files/<name>, with the text "file <name>"
    slow     async; steps (long) -> done (boolean); reports progress over that many polls
    fail     async; -> fails with the message "The tool failed on purpose"
    features sync;  -> out (features) as a URL of /files/features.json
    drawn    sync;  service (string) -> no outputs; the status names that text as its mapService
Paths: GET /tools/<t> (description), POST /tools/<t>/jobs, GET /tools/<t>/jobs/<id>,
POST /tools/<t>/jobs/<id>/cancel, POST /tools/<t>/execute, GET /files/<name>,
GET /raw/<name> (a fixed answer: "notjson", "fileurl" (a status naming a file: URL), "huge").
"""

import base64
import json
import sys
import threading
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()
JOBS = {}

KINDS = ["boolean", "dataFile", "date", "double", "features", "linearUnit", "long", "multiValue",
         "raster", "string", "mystery"]


def param(name, kind, direction="in", **extra):
    item = {"name": name, "displayName": name.title(), "description": "the " + name, "category": "",
            "type": kind, "direction": direction, "required": direction == "in"}
    item.update(extra)
    return item


TOOLS = {
    "add": {"execution": "async", "parameters": [
        param("a", "double", default=1.5, choices=[1.5, 2.5]), param("b", "double", required=False),
        param("sum", "double", "out")]},
    "echo": {"execution": "sync", "parameters":
             [param("in_" + k, k, elementType="date" if k == "multiValue" else None) for k in KINDS]
             + [param("in_" + k, k, "out", elementType="date" if k == "multiValue" else None) for k in KINDS]},
    "count": {"execution": "async", "parameters": [param("features", "features"), param("count", "long", "out")]},
    "file": {"execution": "async", "parameters": [param("name", "string"), param("file", "dataFile", "out")]},
    "slow": {"execution": "async", "parameters": [param("steps", "long"), param("done", "boolean", "out")]},
    "fail": {"execution": "async", "parameters": []},
    "features": {"execution": "sync", "parameters": [param("out", "features", "out")]},
    "drawn": {"execution": "sync", "parameters": [param("service", "string")]},
}

FEATURES = {"geometryType": "point", "spatialReference": {"wkid": 4326},
            "fields": [{"name": "name", "type": "esriFieldTypeString", "alias": "Name"}],
            "rows": [{"attributes": {"name": "one"}, "geometry": {"x": 1, "y": 2}},
                     {"attributes": {"name": "two"}, "geometry": {"x": 3, "y": 4}}],
            "truncated": False}


def run(tool, inputs):
    """The final status document of a tool run, or a running one for slow."""
    outputs = {}
    if tool == "add":
        outputs["sum"] = float(inputs.get("a") or 0) + float(inputs.get("b") or 0)
    elif tool == "echo":
        outputs = {name: value for name, value in inputs.items()}
    elif tool == "count":
        outputs["count"] = len(inputs.get("features", {}).get("rows", []))
    elif tool == "file":
        outputs["file"] = {"url": "/files/" + str(inputs.get("name", "out.txt"))}
    elif tool == "fail":
        return {"status": "failed", "messages": [{"severity": "info", "text": "starting"},
                                                 {"severity": "error", "text": "The tool failed on purpose"}]}
    elif tool == "features":
        outputs["out"] = {"url": "/files/features.json"}
    elif tool == "slow":
        outputs["done"] = True
    elif tool == "drawn":
        return {"status": "succeeded", "outputs": {}, "mapService": inputs.get("service", "")}
    return {"status": "succeeded", "progress": 100, "messages": [{"severity": "info", "text": "done"}],
            "outputs": outputs}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        line = json.dumps({"method": self.command, "path": self.path,
                           "headers": [[k, v] for k, v in self.headers.items()],
                           "body": base64.b64encode(body).decode()})
        with LOCK:
            sys.stdout.write(line + "\n")
            sys.stdout.flush()

    def answer(self, status, payload, content_type="application/json"):
        data = payload if isinstance(payload, bytes) else json.dumps(payload).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.record(b"")
        self.route(None)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        self.record(body)
        try:
            document = json.loads(body or b"{}")
        except ValueError:
            return self.answer(400, {"error": {"message": "not JSON"}})
        self.route(document)

    def route(self, document):
        parts = [p for p in self.path.split("?")[0].split("/") if p]
        if parts[:1] == ["files"] and len(parts) == 2:
            if parts[1] == "features.json":
                return self.answer(200, FEATURES)
            if parts[1].startswith("missing"):
                return self.answer(404, {"error": {"message": "no such file"}})
            return self.answer(200, ("file " + parts[1]).encode(), "text/plain")
        if parts[:1] == ["raw"] and len(parts) == 2:
            if parts[1] == "notjson":
                return self.answer(200, b"<html>not json</html>", "text/html")
            if parts[1] == "huge":
                return self.answer(200, b" " * (65 * 1024 * 1024))
        if parts[:1] != ["tools"] or len(parts) < 2:
            return self.answer(404, {"error": {"message": "not found"}})
        tool = parts[1]
        if tool == "fileurl":
            if len(parts) == 2:
                return self.answer(200, {"name": "fileurl", "execution": "sync",
                                         "parameters": [param("file", "dataFile", "out")]})
            return self.answer(200, {"status": "succeeded", "outputs": {"file": {"url": "file:///etc/passwd"}}})
        if tool not in TOOLS:
            return self.answer(404, {"error": {"message": "no such tool"}})
        if len(parts) == 2 and document is None:
            description = {"name": tool, "displayName": tool.title(), "category": "tests",
                           "description": "the " + tool + " tool", "helpUrl": "/help/" + tool}
            description.update(TOOLS[tool])
            return self.answer(200, description)
        if parts[2:] == ["execute"] and document is not None:
            return self.answer(200, run(tool, document.get("inputs", {})))
        if parts[2:] == ["jobs"] and document is not None:
            job_id = uuid.uuid4().hex
            with LOCK:
                JOBS[job_id] = {"tool": tool, "inputs": document.get("inputs", {}), "polls": 0, "cancelled": False}
            return self.answer(200, {"jobId": job_id, "status": "waiting"})
        if len(parts) >= 4 and parts[2] == "jobs":
            with LOCK:
                job = JOBS.get(parts[3])
            if job is None:
                return self.answer(404, {"error": {"message": "no such job"}})
            if parts[4:] == ["cancel"]:
                job["cancelled"] = True
                return self.answer(200, {"jobId": parts[3], "status": "cancelled"})
            job["polls"] += 1
            if job["cancelled"]:
                return self.answer(200, {"jobId": parts[3], "status": "cancelled"})
            steps = int(job["inputs"].get("steps", 0)) if job["tool"] == "slow" else 1
            # Every status document carries all messages so far, as services do.
            steps_done = [{"severity": "info", "text": "step %d" % n} for n in range(1, min(job["polls"], steps))]
            if job["polls"] < steps:
                return self.answer(200, {"jobId": parts[3], "status": "running",
                                         "progress": int(100 * job["polls"] / steps),
                                         "messages": steps_done + [{"severity": "info", "text": "step %d" % job["polls"]}]})
            status = run(job["tool"], job["inputs"])
            status["messages"] = steps_done + status.get("messages", [])
            status["jobId"] = parts[3]
            return self.answer(200, status)
        return self.answer(404, {"error": {"message": "not found"}})


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write(json.dumps({"main": server.server_address[1]}) + "\n")
    sys.stdout.flush()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
