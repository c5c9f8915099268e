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
    POST /<oid>/addAttachment      multipart form: f, gdbVersion, the file part "attachment"
                                   -> {"addAttachmentResult": {"objectId", "globalId", "success"}}; a new id
                                   after the feature's highest; no such feature: success false with
                                   "error": {"code", "description"}
    POST /<oid>/deleteAttachments  form f, attachmentIds (comma-separated)
                                   -> {"deleteAttachmentResults": [{"objectId", "globalId", "success"}]}, an
                                   id the feature has not: success false with "error"
GET  /FeatureServer                            the service: {"layers": [{"id", "name"}], "tables": [], "syncEnabled"}
GET  /MapServer                                the same layers as a map service ({"mapName", "layerInfos",
                                               "tableInfos"}); /MapServer/<id>/... as /FeatureServer/<id>/...
POST /FeatureServer/jobs {"operation": "generate" | "sync" | "register" | "unregister", ...}  -> {"jobId"}
GET  /FeatureServer/jobs/<id>    {"status": "running" | "succeeded" | "failed", "progress", "messages",
                                  "result"}: "running" at the first ask, then the end
DELETE /FeatureServer/jobs/<id>  cancels a running job
    generate {"layers"} -> {"syncId", "generation"}; register {"syncId", "generation"}; unregister {"syncId"};
    sync {"syncId", "generation", "direction", "rollbackOnFailure", "edits": {"<layer id>": edits form},
          "attachmentSyncDirection": "none" | "upload" | "bidirectional",
          "attachments": {"<layer id>": {"adds": [{"feature" | "featureAdd" (index into the layer's adds),
                          "name", "contentType", "data" (base64)}], "deletes": [{"feature", "id"}]}}}
      -> {"generation", "editResults": {"<layer id>": edits answer}, "changes": {"<layer id>":
          {"adds", "updates", "deletes"}}, "attachmentResults": {"<layer id>": {"adds", "deletes"}},
          "attachmentChanges": {"<layer id>": {"adds": [{"feature", "id", "name", "contentType", "data"}],
          "deletes": [{"feature", "id"}]}}}: the changes since the replica's generation, other than its own;
          attachments are taken when the attachment direction uploads (and the direction does), and their
          changes given when it is "bidirectional" (and the direction downloads).
    Every edit, of a row or an attachment, moves the service's generation on by one. Deleting a row deletes
    its attachments.
POST /FeatureServer/control {"fail": {"<kind>": [status, message]}, "nextObjectId": n, "reset": true,
                            "syncEnabled": bool, "failJobs": {"<operation>": message}, "delayMs": n}
    delayMs: every later request but the control's is answered that much later (time to pause a job).
    kind: "describe", "query", "edits", "related", "attachments", "attachment", "addAttachment",
    "deleteAttachments"; a failure answers the status with {"error": {"code", "message"}} (status 200
    keeps the error in a 200 answer; a 3xx status redirects to the message as Location) and stays until
    it is set again ([0] clears it). For the two attachment edits, "refuse" answers each item with
    success false and that message as the error's description (["refuse", message, name]: only the file
    of that name). For "attachment" (a file's bytes), [status, message, name] fails only the file of that
    name. An "addAttachment" refusal holds for a sync's attachment adds too.
"""

import base64
import email.parser
import email.policy
import json
import sqlite3
import threading
import time
import urllib.parse
import uuid


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


def form_of(content_type, body):
    """A URL-encoded or multipart form as a dict: text fields as text, file parts as
    {"filename", "contentType", "data"}; None when the body is no such form."""
    if content_type.startswith("application/x-www-form-urlencoded"):
        return {k: v[0] for k, v in urllib.parse.parse_qs(body.decode("utf-8"), keep_blank_values=True).items()}
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body
    )
    if not message.is_multipart():
        return None
    form = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        data = part.get_payload(decode=True) or b""
        filename = part.get_param("filename", header="content-disposition")
        if filename is None:
            form[name] = data.decode("utf-8")
        else:
            form[name] = {"filename": filename, "contentType": part.get_content_type(), "data": data}
    return form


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
        self.sync_enabled = self.fixture.get("syncEnabled", True)
        self.failing_jobs = {}
        self.delay_ms = 0
        self.generation = 0
        self.log = []  # (generation, layer id, operation, object id)
        self.attachment_log = []  # (generation, layer id, feature, attachment id, operation)
        self.replicas = {}  # sync id -> generation
        self.jobs = {}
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
        content_type = handler.headers.get("Content-Type", "")
        if content_type.startswith("multipart/") or content_type.startswith("application/x-www-form-urlencoded"):
            request = form_of(content_type, body)
            if request is None:
                return handler.send_json({"error": {"code": 400, "message": "The form cannot be read"}}, 400)
        else:
            try:
                request = json.loads(body) if body else {}
            except ValueError:
                return handler.send_json({"error": {"code": 400, "message": "The request is not JSON"}}, 400)
        if self.delay_ms and segments != ["control"]:
            time.sleep(self.delay_ms / 1000)
        with self.lock:
            if not segments and handler.command == "GET" and path.startswith("/MapServer"):
                return handler.send_json(self.map_service_description())
            if not segments and handler.command == "GET":
                return handler.send_json(self.service_description())
            if segments and segments[0] == "jobs":
                return self.job_request(handler, segments[1:], request)
            if segments == ["control"]:
                if "syncEnabled" in request:
                    self.sync_enabled = bool(request["syncEnabled"])
                for operation, message in request.get("failJobs", {}).items():
                    self.failing_jobs[operation] = message
                if request.get("reset"):
                    self.reset()
                for kind, answer in request.get("fail", {}).items():
                    self.faults[kind] = answer
                if "nextObjectId" in request:
                    self.next_object_id = request["nextObjectId"]
                if "delayMs" in request:
                    self.delay_ms = min(5000, int(request["delayMs"]))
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
            elif len(rest) == 2 and rest[1] in ("addAttachment", "deleteAttachments"):
                kind = rest[1]
            fault = self.faults.get(kind)
            if fault and kind == "attachment" and len(fault) > 2 and not self.names_attachment(layer_id, rest, fault[2]):
                pass
            elif fault and fault[0] == "refuse":
                pass
            elif fault and fault[0]:
                status = fault[0]
                message = fault[1] if len(fault) > 1 else "failed"
                if 300 <= status < 400:
                    return handler.send(status, b"moved", headers={"Location": message})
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
            return handler.send_json(self.apply_edits(layer_id, request))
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
        if kind in ("addAttachment", "deleteAttachments"):
            return handler.send_json(self.edit_attachments(layer_id, kind, rest, request))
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

    def names_attachment(self, layer_id, rest, name):
        """Whether GET <layer>/features/<oid>/attachments/<id> asks for the file of that name."""
        try:
            entries = self.attachments.get((layer_id, int(rest[1])), [])
        except ValueError:
            return False
        return any(str(e["id"]) == rest[3] and e["name"] == name for e in entries)

    def edit_attachments(self, layer_id, kind, rest, request):
        fault = self.faults.get(kind)
        refusal = fault[1] if fault and fault[0] == "refuse" else None
        feature = int(rest[0])
        oid = self.layers[layer_id]["objectIdField"]
        exists = self.db.execute("SELECT 1 FROM %s WHERE %s = ?" % (self.table(layer_id), quoted(oid)),
                                 [feature]).fetchone()
        entries = self.attachments.setdefault((layer_id, feature), [])

        def result(object_id, failure):
            entry = {"objectId": object_id, "globalId": None, "success": failure is None}
            if failure is not None:
                entry["error"] = {"code": 1019 if failure != refusal else 500, "description": failure}
            return entry

        if kind == "addAttachment":
            part = request.get("attachment")
            if not isinstance(part, dict):
                return {"error": {"code": 400, "message": "No file was attached"}}
            if fault and len(fault) > 2 and fault[2] != part["filename"]:
                refusal = None
            failure = refusal or (None if exists else "Feature not found")
            if failure is not None:
                return {"addAttachmentResult": result(-1, failure)}
            new_id = self.add_attachment(layer_id, feature, part["filename"], part["contentType"], part["data"])
            return {"addAttachmentResult": result(new_id, None)}
        answers = []
        for text in str(request.get("attachmentIds", "")).split(","):
            try:
                attachment_id = int(text)
            except ValueError:
                return {"error": {"code": 400, "message": "Bad attachment id: %s" % text}}
            found = [e for e in entries if e["id"] == attachment_id]
            failure = refusal or (None if found else "Attachment not found")
            if failure is None:
                self.delete_attachment(layer_id, feature, attachment_id)
            answers.append(result(attachment_id, failure))
        return {"deleteAttachmentResults": answers}

    def add_attachment(self, layer_id, feature, name, content_type, data):
        entries = self.attachments.setdefault((layer_id, feature), [])
        new_id = max([e["id"] for e in entries] + [0]) + 1
        entries.append({"id": new_id, "name": name, "contentType": content_type, "data": data})
        self.generation += 1
        self.attachment_log.append((self.generation, layer_id, feature, new_id, "add"))
        return new_id

    def delete_attachment(self, layer_id, feature, attachment_id):
        entries = self.attachments.get((layer_id, feature), [])
        found = [e for e in entries if e["id"] == attachment_id]
        if not found:
            return False
        entries.remove(found[0])
        self.generation += 1
        self.attachment_log.append((self.generation, layer_id, feature, attachment_id, "delete"))
        return True

    def feature_exists(self, layer_id, feature):
        oid = self.layers[layer_id]["objectIdField"]
        return self.db.execute("SELECT 1 FROM %s WHERE %s = ?" % (self.table(layer_id), quoted(oid)),
                               [feature]).fetchone() is not None

    def sync_attachments(self, layer_id, edits, feature_adds):
        """Applies a sync's attachment edits of one layer after its row edits; the answer in request order."""
        answer = {"adds": [], "deletes": []}
        fault = self.faults.get("addAttachment")
        for entry in edits.get("adds", []):
            if fault and fault[0] == "refuse" and (len(fault) < 3 or fault[2] == entry.get("name")):
                answer["adds"].append({"objectId": -1, "success": False,
                                       "error": {"code": 500, "message": fault[1]}})
                continue
            feature = entry.get("feature")
            if "featureAdd" in entry:
                index = int(entry["featureAdd"])
                added = feature_adds[index] if 0 <= index < len(feature_adds) else None
                feature = added["objectId"] if added and added["success"] else None
            try:
                data = base64.b64decode(entry.get("data", ""), validate=True)
            except ValueError:
                data = None
            if feature is None or data is None or not self.feature_exists(layer_id, int(feature)):
                answer["adds"].append({"objectId": -1, "success": False,
                                       "error": {"code": 1019, "message": "Feature not found"}})
                continue
            new_id = self.add_attachment(layer_id, int(feature), entry.get("name", ""),
                                         entry.get("contentType", "application/octet-stream"), data)
            answer["adds"].append({"objectId": new_id, "globalId": None, "success": True})
        for entry in edits.get("deletes", []):
            ok = self.delete_attachment(layer_id, int(entry.get("feature")), int(entry.get("id")))
            result = {"objectId": entry.get("id"), "success": ok}
            if not ok:
                result["error"] = {"code": 1019, "message": "Attachment not found"}
            answer["deletes"].append(result)
        return answer

    def attachment_changes_since(self, generation):
        first, last = {}, {}
        for entry_generation, layer_id, feature, attachment_id, operation in self.attachment_log:
            if entry_generation <= generation:
                continue
            key = (layer_id, feature, attachment_id)
            first.setdefault(key, operation)
            last[key] = operation
        changes = {}
        for (layer_id, feature, attachment_id), operation in sorted(last.items()):
            layer = changes.setdefault(str(layer_id), {"adds": [], "deletes": []})
            if operation == "delete":
                if first[(layer_id, feature, attachment_id)] != "add":
                    layer["deletes"].append({"feature": feature, "id": attachment_id})
                continue
            for entry in self.attachments.get((layer_id, feature), []):
                if entry["id"] == attachment_id:
                    layer["adds"].append({"feature": feature, "id": attachment_id, "name": entry["name"],
                                          "contentType": entry["contentType"],
                                          "data": base64.b64encode(entry["data"]).decode("ascii")})
        return changes

    def note(self, layer_id, operation, object_id):
        self.generation += 1
        self.log.append((self.generation, layer_id, operation, object_id))

    def apply_edits(self, layer_id, request):
        oid = self.layers[layer_id]["objectIdField"]
        answer = {"adds": [], "updates": [], "deletes": []}
        for feature in request.get("adds", []):
            object_id, global_id = self.insert(layer_id, feature.get("attributes", {}), feature.get("geometry"))
            self.note(layer_id, "add", object_id)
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
            if ok:
                self.note(layer_id, "update", object_id)
            else:
                entry["error"] = {"code": 1019, "message": "Feature not found"}
            answer["updates"].append(entry)
        for object_id in request.get("deletes", []):
            cursor = self.db.execute("DELETE FROM %s WHERE %s = ?" % (self.table(layer_id), quoted(oid)), [object_id])
            ok = cursor.rowcount == 1
            entry = {"objectId": object_id, "success": ok}
            if ok:
                self.note(layer_id, "delete", object_id)
                self.attachments.pop((layer_id, object_id), None)
            else:
                entry["error"] = {"code": 1019, "message": "Feature not found"}
            answer["deletes"].append(entry)
        return answer

    def service_description(self):
        layers = [{"id": i, "name": d.get("name", "")} for i, d in sorted(self.layers.items())
                  if d.get("geometryType") not in (None, "", "none")]
        tables = [{"id": i, "name": d.get("name", "")} for i, d in sorted(self.layers.items())
                  if d.get("geometryType") in (None, "", "none")]
        return {"layers": layers, "tables": tables, "syncEnabled": self.sync_enabled,
                "capabilities": ["query", "create", "update", "delete"] + (["sync"] if self.sync_enabled else [])}

    def map_service_description(self):
        """The same layers as a map service: layers with geometry as its layers, the others as its tables."""
        answer = self.service_description()
        return {"mapName": "Features", "spatialReference": {"wkid": 4326},
                "fullExtent": {"xmin": -180, "ymin": -90, "xmax": 180, "ymax": 90},
                "layerInfos": [{"id": l["id"], "name": l["name"], "parentId": -1, "defaultVisibility": True}
                               for l in answer["layers"]],
                "tableInfos": answer["tables"]}

    def changes_since(self, generation):
        first, last = {}, {}
        for entry_generation, layer_id, operation, object_id in self.log:
            if entry_generation <= generation:
                continue
            key = (layer_id, object_id)
            first.setdefault(key, operation)
            last[key] = operation
        changes = {}
        for (layer_id, object_id), operation in sorted(last.items()):
            layer = changes.setdefault(str(layer_id), {"adds": [], "updates": [], "deletes": []})
            if operation == "delete":
                if first[(layer_id, object_id)] != "add":
                    layer["deletes"].append(object_id)
                continue
            oid = self.layers[layer_id]["objectIdField"]
            rows = self.features(layer_id, "%s = ?" % quoted(oid), [object_id], None, True, None, None, None)
            if rows:
                layer["adds" if first[(layer_id, object_id)] == "add" else "updates"].append(rows[0])
        return changes

    def run_job(self, request):
        operation = request.get("operation")
        if operation in self.failing_jobs:
            raise ValueError(self.failing_jobs[operation])
        if not self.sync_enabled:
            raise ValueError("The service does not allow sync")
        if operation == "generate":
            sync_id = str(uuid.uuid4())
            self.replicas[sync_id] = self.generation
            return {"syncId": sync_id, "generation": self.generation}
        sync_id = str(request.get("syncId", "")).strip("{}").lower()
        if operation == "register":
            try:
                uuid.UUID(sync_id)
            except ValueError:
                raise ValueError("The geodatabase has no sync id")
            self.replicas[sync_id] = int(request.get("generation", 0))
            return {}
        if sync_id not in self.replicas:
            raise ValueError("No replica is registered with sync id %s" % sync_id)
        if operation == "unregister":
            del self.replicas[sync_id]
            return {}
        if operation != "sync":
            raise ValueError("Unknown operation")
        direction = request.get("direction", "bidirectional")
        generation = int(request.get("generation", self.replicas[sync_id]))
        attachment_direction = request.get("attachmentSyncDirection", "none")
        changes = self.changes_since(generation) if direction in ("download", "bidirectional") else {}
        attachment_changes = {}
        if direction in ("download", "bidirectional") and attachment_direction == "bidirectional":
            attachment_changes = self.attachment_changes_since(generation)
        results, attachment_results = {}, {}
        self.db.execute("SAVEPOINT sync")
        saved = (self.generation, list(self.log), list(self.attachment_log),
                 {key: list(entries) for key, entries in self.attachments.items()})
        if direction in ("upload", "bidirectional"):
            for layer_key, edits in request.get("edits", {}).items():
                layer_id = int(layer_key)
                if layer_id not in self.layers:
                    raise ValueError("No such layer: %s" % layer_key)
                results[layer_key] = self.apply_edits(layer_id, edits)
            if attachment_direction in ("upload", "bidirectional"):
                for layer_key, edits in request.get("attachments", {}).items():
                    layer_id = int(layer_key)
                    if layer_id not in self.layers:
                        raise ValueError("No such layer: %s" % layer_key)
                    adds = results.get(layer_key, {}).get("adds", [])
                    attachment_results[layer_key] = self.sync_attachments(layer_id, edits, adds)
        failed = [e for answer in list(results.values()) + list(attachment_results.values())
                  for kind in answer.values() for e in kind if not e["success"]]
        if failed and request.get("rollbackOnFailure"):
            self.db.execute("ROLLBACK TO sync")
            self.db.execute("RELEASE sync")
            self.generation, self.log, self.attachment_log, self.attachments = saved
            raise ValueError("An edit failed, so nothing was applied: " + failed[0]["error"]["message"])
        self.db.execute("RELEASE sync")
        self.replicas[sync_id] = self.generation
        return {"generation": self.generation, "editResults": results, "changes": changes,
                "attachmentResults": attachment_results, "attachmentChanges": attachment_changes}

    def job_request(self, handler, rest, request):
        if not rest and handler.command == "POST":
            job_id = uuid.uuid4().hex
            job = {"status": "running", "asked": 0, "messages": ["Job submitted"], "result": None}
            try:
                job["result"] = self.run_job(request)
                job["end"] = "succeeded"
            except (ValueError, TypeError, sqlite3.Error) as error:
                job["end"] = "failed"
                job["messages"].append(str(error))
            self.jobs[job_id] = job
            return handler.send_json({"jobId": job_id})
        job = self.jobs.get(rest[0]) if len(rest) == 1 else None
        if job is None:
            return handler.send_json({"error": {"code": 404, "message": "No such job"}}, 404)
        if handler.command == "DELETE":
            if job["status"] == "running":
                job["status"] = "failed"
                job["messages"].append("Job cancelled")
            return handler.send_json({"ok": True})
        job["asked"] += 1
        if job["status"] == "running" and job["asked"] > 1:
            job["status"] = job["end"]
        answer = {"status": job["status"], "progress": 100 if job["status"] != "running" else 50,
                  "messages": job["messages"]}
        if job["status"] == "succeeded":
            answer["result"] = job["result"]
        return handler.send_json(answer)
