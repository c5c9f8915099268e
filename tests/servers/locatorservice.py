"""Locator service peer of httpserver.py (--locator FILE): the JSON a locator task of the mapping core
speaks, answered from a fixture. Every request is recorded by httpserver.py as usual.

FILE: {"description": {...}, "geocode": {"<key>": [result, ...]}, "reverse": [result, ...],
       "suggest": {"<text>": [suggestion, ...]}}
Paths, on "main":
    GET  /locator            the description
    POST /locator/geocode    {"text"} | {"values"} | {"suggestion"}, "parameters" -> {"results"}: the
                             fixture's list under the text, the suggestion key, or the values joined by
                             one blank in key order; none for another key
    POST /locator/reverse    {"location", "parameters"} -> {"results"}: the fixture's "reverse" list
    POST /locator/suggest    {"text", "parameters"} -> {"suggestions"}: the fixture's list under the text
    A positive parameters.maxResults cuts a list. A text or key "status:<code>" answers that status,
    "badjson" answers invalid JSON.
"""

import json


class LocatorService:
    def __init__(self, path):
        with open(path) as handle:
            self.fixture = json.load(handle)

    def handle(self, handler, path, body):
        rest = path[len("/locator"):]
        if rest in ("", "/") and handler.command == "GET":
            return handler.send_json(self.fixture.get("description", {}))
        if handler.command != "POST" or rest not in ("/geocode", "/reverse", "/suggest"):
            return handler.send(404, b"not found")
        try:
            request = json.loads(body or b"{}")
        except ValueError:
            return handler.send(400, b"not json")
        parameters = request.get("parameters") or {}
        if rest == "/reverse":
            key = None
            found = self.fixture.get("reverse", [])
        elif "values" in request:
            values = request.get("values") or {}
            key = " ".join(str(values[k]) for k in sorted(values))
            found = self.fixture.get("geocode", {}).get(key, [])
        else:
            key = request.get("text", request.get("suggestion", ""))
            table = "suggest" if rest == "/suggest" else "geocode"
            found = self.fixture.get(table, {}).get(key, [])
        if key and key.startswith("status:"):
            code = int(key.split(":", 1)[1])
            return handler.send(code, ("status %d" % code).encode())
        if key == "badjson":
            return handler.send(200, b"{\"results\": [", "application/json")
        limit = parameters.get("maxResults") or 0
        if isinstance(limit, int) and limit > 0:
            found = found[:limit]
        member = "suggestions" if rest == "/suggest" else "results"
        return handler.send_json({member: found})
