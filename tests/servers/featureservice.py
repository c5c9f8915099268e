"""Feature service peer of httpserver.py (--feature-service FILE): the JSON protocol the mapping core's
service feature tables speak, over layers kept in SQLite (in memory), with edits applied for real.

FILE: {"layers": [{"description": {layer description}, "rows": [{"attributes", "geometry"}],
                   "attachments": [{"feature", "id", "name", "contentType", "data" (base64)}]}]}
The description is what GET answers ("id", "name", "geometryType", "objectIdField", "globalIdField",
"fields": [{"name", "type", ...}], "relationships": [{"id", "relatedTableId", "role", "keyField",
"relatedKeyField", ...}], ...). Geometries are kept as their JSON text.

Paths, under /FeatureServer/<layer id>:
    GET                                         the description
    POST /query   {"where", "objectIds", "outFields", "returnGeometry", "orderBy", "maxFeatures",
                   "resultOffset", "countOnly", "version"}    -> {"features", "transferLimitExceeded"} | {"count"}
                  (the geometry filter is not applied)
    POST /edits   {"adds", "updates", "deletes"}     -> {"adds", "updates", "deletes"} in request order
    POST /related {"objectId", "relationshipId", "where", "outFields", "countOnly", ...}
                                                -> {"groups": [{"relationshipId", "features"}]} | {"count"}
    GET  /features/<oid>/attachments[/<id>]     the list, or the bytes
POST /FeatureServer/control {"fail": {"<kind>": [status, message]}, "nextObjectId": n, "reset": true}
    kind: "describe", "query", "edits", "related", "attachments", "attachment"; a failure answers the
    status with {"error": {"code", "message"}} (status 200 keeps the error in a 200 answer) and stays
    until it is set again ([0] clears it).
"""

import base64
import json
import sqlite3
import threading
import uuid


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


class FeatureService:
    def __init__(self, path):
        with open(path) as handle:
            self.fixture = json.load(handle)
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        self.db = sqlite3.connect(":memory:", check_same_thread=False)
        self.layers = {}
        self.attachments = {}
        self.faults = {}
        self.next_object_id = None
        for layer in self.fixture["layers"]:
            description = layer["description"]
            layer_id = description["id"]
            self.layers[layer_id] = description
            columns = []
            for field in description["fields"]:
                kind = "INTEGER PRIMARY KEY" if field["name"] == description["objectIdField"] else ""
                columns.append(quoted(field["name"]) + " " + kind)
            columns.append('"__shape" TEXT')
            self.db.execute("CREATE TABLE %s (%s)" % (quoted("layer%d" % layer_id), ", ".join(columns)))
            for row in layer.get("rows", []):
                self.insert(layer_id, row.get("attributes", {}), row.get("geometry"), keep_id=True)
            for attachment in layer.get("attachments", []):
                key = (layer_id, attachment["feature"])
                entry = dict(attachment)
                entry["data"] = base64.b64decode(attachment.get("data", ""))
                self.attachments.setdefault(key, []).append(entry)

    def table(self, layer_id):
        return quoted("layer%d" % layer_id)

    def field_names(self, layer_id):
        return [field["name"] for field in self.layers[layer_id]["fields"]]

    def insert(self, layer_id, attributes, geometry, keep_id=False):
        description = self.layers[layer_id]
        oid_field = description["objectIdField"]
        values = {}
        for name in self.field_names(layer_id):
            for key, value in attributes.items():
                if key.lower() == name.lower():
                    values[name] = value
        if not keep_id:
            values.pop(oid_field, None)
            if self.next_object_id is not None:
                values[oid_field] = self.next_object_id
                self.next_object_id += 1
            global_id = description.get("globalIdField")
            if global_id:
                values[global_id] = "{%s}" % str(uuid.uuid4()).upper()
        names = list(values.keys()) + ["__shape"]
        marks = ", ".join("?" for _ in names)
        cursor = self.db.execute(
            "INSERT INTO %s (%s) VALUES (%s)" % (self.table(layer_id), ", ".join(quoted(n) for n in names), marks),
            list(values.values()) + [json.dumps(geometry) if geometry else None],
        )
        object_id = cursor.lastrowid
        return object_id, values.get(description.get("globalIdField") or "", None)

    def features(self, layer_id, where, params, out_fields, return_geometry, order_by, limit, offset):
        names = self.field_names(layer_id)
        if out_fields and "*" not in out_fields:
            chosen = [n for n in names if n in out_fields]
        else:
            chosen = names
        sql = "SELECT %s, \"__shape\" FROM %s" % (", ".join(quoted(n) for n in chosen), self.table(layer_id))
        if where:
            sql += " WHERE (" + where + ")"
        if order_by:
            sql += " ORDER BY " + ", ".join(
                quoted(o["field"]) + (" DESC" if o.get("order") == "desc" else " ASC") for o in order_by
            )
        if limit:
            sql += " LIMIT %d OFFSET %d" % (int(limit), int(offset or 0))
        elif offset:
            sql += " LIMIT -1 OFFSET %d" % int(offset)
        rows = self.db.execute(sql, params).fetchall()
        result = []
        for row in rows:
            feature = {"attributes": dict(zip(chosen, row[:-1]))}
            if return_geometry and row[-1]:
                feature["geometry"] = json.loads(row[-1])
            result.append(feature)
        return result

    def where_of(self, layer_id, request):
        clauses, params = [], []
        if request.get("where"):
            clauses.append("(" + request["where"] + ")")
        ids = request.get("objectIds")
        if ids:
            oid = self.layers[layer_id]["objectIdField"]
            clauses.append("%s IN (%s)" % (quoted(oid), ", ".join("?" for _ in ids)))
            params.extend(ids)
        return " AND ".join(clauses), params

    def handle(self, handler, path, body):
        segments = [s for s in path.split("/") if s][1:]
        try:
            request = json.loads(body) if body else {}
        except ValueError:
            return handler.send_json({"error": {"code": 400, "message": "The request is not JSON"}}, 400)
        with self.lock:
            if segments == ["control"]:
                if request.get("reset"):
                    self.reset()
                for kind, answer in request.get("fail", {}).items():
                    self.faults[kind] = answer
                if "nextObjectId" in request:
                    self.next_object_id = request["nextObjectId"]
                return handler.send_json({"ok": True})
            try:
                layer_id = int(segments[0])
            except (IndexError, ValueError):
                return handler.send_json({"error": {"code": 404, "message": "No such layer"}}, 404)
            if layer_id not in self.layers:
                return handler.send_json({"error": {"code": 404, "message": "No such layer"}}, 404)
            rest = segments[1:]
            kind = rest[0] if rest else "describe"
            if kind == "features":
                kind = "attachment" if len(rest) > 3 else "attachments"
            fault = self.faults.get(kind)
            if fault and fault[0]:
                status = fault[0]
                message = fault[1] if len(fault) > 1 else "failed"
                return handler.send_json({"error": {"code": status, "message": message}}, status)
            try:
                return self.answer(handler, layer_id, kind, rest, request)
            except sqlite3.Error as error:
                return handler.send_json({"error": {"code": 400, "message": str(error)}}, 200)

    def answer(self, handler, layer_id, kind, rest, request):
        description = self.layers[layer_id]
        oid = description["objectIdField"]
        if kind == "describe":
            return handler.send_json(description)
        if kind == "query":
            where, params = self.where_of(layer_id, request)
            if request.get("countOnly"):
                sql = "SELECT COUNT(*) FROM %s" % self.table(layer_id) + (" WHERE " + where if where else "")
                return handler.send_json({"count": self.db.execute(sql, params).fetchone()[0]})
            features = self.features(layer_id, where, params, request.get("outFields"),
                                     request.get("returnGeometry", True), request.get("orderBy"),
                                     request.get("maxFeatures"), request.get("resultOffset"))
            return handler.send_json({"features": features, "transferLimitExceeded": False})
        if kind == "edits":
            answer = {"adds": [], "updates": [], "deletes": []}
            for feature in request.get("adds", []):
                object_id, global_id = self.insert(layer_id, feature.get("attributes", {}), feature.get("geometry"))
                answer["adds"].append({"objectId": object_id, "globalId": global_id, "success": True})
            for feature in request.get("updates", []):
                attributes = feature.get("attributes", {})
                object_id = attributes.get(oid)
                names = [n for n in self.field_names(layer_id) if n in attributes and n != oid]
                sets = [quoted(n) + " = ?" for n in names] + ['"__shape" = ?']
                values = [attributes[n] for n in names] + [json.dumps(feature["geometry"]) if feature.get("geometry") else None]
                cursor = self.db.execute("UPDATE %s SET %s WHERE %s = ?" % (self.table(layer_id), ", ".join(sets), quoted(oid)),
                                         values + [object_id])
                ok = cursor.rowcount == 1
                entry = {"objectId": object_id, "success": ok}
                if not ok:
                    entry["error"] = {"code": 1019, "message": "Feature not found"}
                answer["updates"].append(entry)
            for object_id in request.get("deletes", []):
                cursor = self.db.execute("DELETE FROM %s WHERE %s = ?" % (self.table(layer_id), quoted(oid)), [object_id])
                ok = cursor.rowcount == 1
                entry = {"objectId": object_id, "success": ok}
                if not ok:
                    entry["error"] = {"code": 1019, "message": "Feature not found"}
                answer["deletes"].append(entry)
            return handler.send_json(answer)
        if kind == "related":
            relationships = [r for r in description.get("relationships", [])
                             if "relationshipId" not in request or r["id"] == request["relationshipId"]]
            groups, count = [], 0
            for relationship in relationships:
                key = self.db.execute("SELECT %s FROM %s WHERE %s = ?" % (
                    quoted(relationship["keyField"]), self.table(layer_id), quoted(oid)), [request.get("objectId")]).fetchone()
                other = relationship["relatedTableId"]
                where = quoted(relationship["relatedKeyField"]) + " = ?"
                if request.get("where"):
                    where += " AND (" + request["where"] + ")"
                params = [key[0] if key else None]
                if request.get("countOnly"):
                    count += self.db.execute("SELECT COUNT(*) FROM %s WHERE %s" % (self.table(other), where), params).fetchone()[0]
                    continue
                features = self.features(other, where, params, request.get("outFields"),
                                         request.get("returnGeometry", True), request.get("orderBy"),
                                         request.get("maxFeatures"), request.get("resultOffset"))
                groups.append({"relationshipId": relationship["id"], "features": features})
            if request.get("countOnly"):
                return handler.send_json({"count": count})
            return handler.send_json({"groups": groups})
        if kind in ("attachments", "attachment"):
            try:
                feature = int(rest[1])
            except ValueError:
                return handler.send_json({"error": {"code": 404, "message": "No such feature"}}, 404)
            entries = self.attachments.get((layer_id, feature), [])
            if kind == "attachments":
                return handler.send_json([{"id": e["id"], "name": e["name"], "contentType": e["contentType"],
                                           "size": e.get("size", len(e["data"]))} for e in entries])
            for entry in entries:
                if str(entry["id"]) == rest[3]:
                    return handler.send(200, entry["data"], entry["contentType"])
            return handler.send_json({"error": {"code": 404, "message": "No such attachment"}}, 404)
        return handler.send_json({"error": {"code": 404, "message": "Unknown request"}}, 404)
