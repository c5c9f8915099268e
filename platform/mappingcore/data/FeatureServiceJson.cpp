/*
 * Turns the bytes of service answers into plain structs and translates field and geometry type
 * names. A reader first gets a checked document, then pulls members out through small typed
 * helpers, which leave the target's default in place when an optional member is absent or null.
 * The first helper that fails writes *error and ends the chain. Readers build a local value and
 * copy it to the caller's only at the end, so a failed read leaves the caller's value as it was.
 */
#include "FeatureServiceJson.h"

#include <QJsonDocument>
#include <QMetaEnum>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Refuses both broken JSON and a well-formed error answer, so the code behind it sees only real
// answers. The root may still be an object or a list; fsjObject() narrows it to an object, while
// readAttachments() wants a list.
bool fsjDocument(const QByteArray &bytes, QJsonDocument *document, QString *error)
{
    QJsonParseError parse;
    *document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The service's answer is not JSON: ") + parse.errorString();
        return false;
    }
    // serviceError() parses the bytes again by itself. It gives empty text for broken JSON too,
    // which is why the parse error has to be tested first.
    const QString message = FeatureServiceJson::serviceError(bytes);
    if (!message.isEmpty()) {
        *error = message;
        return false;
    }
    return true;
}

bool fsjObject(const QByteArray &bytes, QJsonObject *object, QString *error)
{
    QJsonDocument document;
    if (!fsjDocument(bytes, &document, error))
        return false;
    if (!document.isObject()) {
        *error = QStringLiteral("The service's answer is not a JSON object");
        return false;
    }
    *object = document.object();
    return true;
}

// True means "nothing wrong", not "found": a missing or null member leaves *out alone. Callers
// that need the member must test the value themselves, as readLayer() does for a field's name.
bool fsjText(const QJsonObject &object, const char *key, QString *out, QString *error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString()) {
        *error = QStringLiteral("The service's \"%1\" is not text").arg(QLatin1String(key));
        return false;
    }
    *out = value.toString();
    return true;
}

// Only JSON true and false pass; 1 or "true" is an error. A missing member keeps the default the
// caller put in *out.
bool fsjBool(const QJsonObject &object, const char *key, bool *out, QString *error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool()) {
        *error = QStringLiteral("The service's \"%1\" is not true or false").arg(QLatin1String(key));
        return false;
    }
    *out = value.toBool();
    return true;
}

// With required set, a missing or null member falls through to integer(), which refuses it, so it
// gets the same error text as a member of the wrong type.
bool fsjInteger(const QJsonObject &object, const char *key, qint64 *out, QString *error, bool required)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if ((value.isUndefined() || value.isNull()) && !required)
        return true;
    if (!FeatureServiceJson::integer(value, out)) {
        *error = QStringLiteral("The service's \"%1\" is not a whole number").arg(QLatin1String(key));
        return false;
    }
    return true;
}

// Every entry is checked before *out is set, so callers may use toObject() on the entries without
// testing them again. A missing list leaves *out as it was, which is empty for the callers here.
bool fsjObjects(const QJsonObject &object, const char *key, QJsonArray *out, QString *error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray()) {
        *error = QStringLiteral("The service's \"%1\" is not a list").arg(QLatin1String(key));
        return false;
    }
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isObject()) {
            *error
                = QStringLiteral("An entry of the service's \"%1\" is not an object").arg(QLatin1String(key));
            return false;
        }
    }
    *out = value.toArray();
    return true;
}

// Attribute values as the store takes them: integers exact, other numbers as doubles, text, null.
QVariant fsjValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // A number Qt hands over as an integer skips the double, which would round
        // 9007199254740993 to 9007199254740992.
        const QVariant exact = value.toVariant();
        if (exact.userType() == QMetaType::LongLong || exact.userType() == QMetaType::ULongLong)
            return exact.toLongLong();
        // Whole doubles below 2^53 become integers, so 1e3 is stored as 1000 while 2.5 stays a
        // double. From 2^53 on, neighbouring integers share one double, so the value stays a
        // double rather than claim to be exact.
        const double d = value.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return value.toString();
    // The store's value kinds include no boolean, so true and false become 1 and 0.
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        // This is a variant holding nullptr, not an invalid QVariant, so a null attribute can be
        // told from one that is not there. Lists and objects would land here as well, so
        // fsjFeatures() refuses them before it calls this.
        return QVariant::fromValue(nullptr);
    }
}

// Appends as it goes, so after a failure *features holds the entries before the bad one. Callers
// therefore pass a list inside their local value. A feature may lack attributes, geometry or both.
bool fsjFeatures(const QJsonArray &array, QList<FeatureServiceJson::Feature> *features, QString *error)
{
    for (const QJsonValue &entry : array) {
        if (!entry.isObject()) {
            *error = QStringLiteral("A feature of the service's answer is not an object");
            return false;
        }
        const QJsonObject object = entry.toObject();
        FeatureServiceJson::Feature feature;
        const QJsonValue attributes = object.value(QLatin1String("attributes"));
        if (!attributes.isUndefined() && !attributes.isNull()) {
            if (!attributes.isObject()) {
                *error = QStringLiteral("A feature's attributes are not an object");
                return false;
            }
            const QJsonObject map = attributes.toObject();
            for (auto it = map.begin(); it != map.end(); ++it) {
                // A nested value must stop the read here, since fsjValue() would silently turn it
                // into null.
                if (it.value().isArray() || it.value().isObject()) {
                    *error = QStringLiteral("The attribute %1 is not a plain value").arg(it.key());
                    return false;
                }
                feature.attributes.insert(it.key(), fsjValue(it.value()));
            }
        }
        const QJsonValue geometry = object.value(QLatin1String("geometry"));
        // The geometry is only checked to be an object and written out again as compact JSON; its
        // coordinates are not looked at.
        if (geometry.isObject())
            feature.geometry = QJsonDocument(geometry.toObject()).toJson(QJsonDocument::Compact);
        else if (!geometry.isUndefined() && !geometry.isNull()) {
            *error = QStringLiteral("A feature's geometry is not an object");
            return false;
        }
        features->append(feature);
    }
    return true;
}

// Outcomes keep the order of the array, which is how a caller matches them to its request. Without
// a "success" member an outcome counts as failed, and without an "objectId" its id stays -1.
bool fsjOutcomeList(const QJsonArray &array, QList<FeatureServiceJson::EditOutcome> *out, QString *error)
{
    for (const QJsonValue &entry : array) {
        const QJsonObject item = entry.toObject();
        FeatureServiceJson::EditOutcome outcome;
        if (!fsjInteger(item, "objectId", &outcome.objectId, error, false)
            || !fsjText(item, "globalId", &outcome.globalId, error)
            || !fsjBool(item, "success", &outcome.success, error))
            return false;
        const QJsonValue failure = item.value(QLatin1String("error"));
        if (failure.isObject()) {
            qint64 code = 0;
            // Attachment edits name the reason "description".
            if (!fsjInteger(failure.toObject(), "code", &code, error, false)
                || !fsjText(failure.toObject(), "message", &outcome.errorMessage, error)
                || (outcome.errorMessage.isEmpty()
                    && !fsjText(failure.toObject(), "description", &outcome.errorMessage, error)))
                return false;
            // The code is read as 64 bits and clamped before the cast, so 3000000000 becomes
            // 2147483647 instead of wrapping to a negative number.
            outcome.errorCode = int(qBound<qint64>(INT_MIN, code, INT_MAX));
            // An error object outweighs the "success" member: an entry with both "success": true
            // and an error is a failed edit.
            outcome.success = false;
        } else if (!failure.isUndefined() && !failure.isNull()) {
            *error = QStringLiteral("An edit's error is not an object");
            return false;
        }
        out->append(outcome);
    }
    return true;
}

// A missing list passes as no outcomes, because array stays empty.
bool fsjOutcomes(
    const QJsonObject &object, const char *key, QList<FeatureServiceJson::EditOutcome> *out, QString *error)
{
    QJsonArray array;
    return fsjObjects(object, key, &array, error) && fsjOutcomeList(array, out, error);
}

} // namespace

// Takes a whole number from text or from a JSON number and writes *out only on success, so a
// default in *out survives a refusal.
bool FeatureServiceJson::integer(const QJsonValue &value, qint64 *out)
{
    if (value.isString()) {
        bool ok = false;
        // The text must be a decimal integer as a whole: "42" gives 42, while "", "4.2" and "42a"
        // are refused.
        const qint64 v = value.toString().toLongLong(&ok);
        if (ok)
            *out = v;
        return ok;
    }
    if (!value.isDouble())
        return false;
    const QVariant exact = value.toVariant();
    if (exact.userType() == QMetaType::LongLong) {
        *out = exact.toLongLong();
        return true;
    }
    // Reached by numbers Qt does not hand over as a LongLong. Here 1e3 gives 1000 and 1.5 is
    // refused. The range test must come before the cast, because casting a double outside qint64's
    // range is undefined.
    const double d = value.toDouble();
    // Beyond 2^63 or with a fraction there is no exact whole number.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= 9223372036854775808.0)
        return false;
    *out = qint64(d);
    return true;
}

// Empty text means "no error object found", not "a good answer": bytes that do not parse give it
// too. An error object without a usable message gets a stock sentence, because callers take empty
// text as no error.
QString FeatureServiceJson::serviceError(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return QString();
    const QJsonValue error = document.object().value(QLatin1String("error"));
    if (!error.isObject())
        return QString();
    const QString message = error.toObject().value(QLatin1String("message")).toString();
    return message.isEmpty() ? QStringLiteral("The service answered with an error") : message;
}

// The name is looked up as an enum key once the prefix is back on, so "Int32" is sought as
// "FieldTypeInt32" and case matters. A name without a key gives FieldTypeUnknown rather than a
// failure.
FieldType FeatureServiceJson::fieldType(const QString &name)
{
    const QMetaEnum meta = QMetaEnum::fromType<FieldType>();
    bool ok = false;
    const int value = meta.keyToValue(("FieldType" + name.toLatin1()).constData(), &ok);
    return ok && name != QLatin1String("Unknown") ? FieldType(value) : FieldType::FieldTypeUnknown;
}

// The reverse of fieldType(): mid(9) drops the nine letters of "FieldType", so FieldTypeOID gives
// "OID". valueToKey() returns null for a value outside the enum, hence the test.
QString FeatureServiceJson::fieldTypeName(FieldType type)
{
    const char *key = QMetaEnum::fromType<FieldType>().valueToKey(int(type));
    return key ? QString::fromLatin1(key).mid(9) : QStringLiteral("Unknown");
}

// These names must match the table in readLayer(), which also reads "none" as a layer without
// geometry.
QString FeatureServiceJson::geometryTypeName(GeometryType type)
{
    switch (type) {
    case GeometryType::GeometryTypePoint:
        return QStringLiteral("point");
    case GeometryType::GeometryTypeMultipoint:
        return QStringLiteral("multipoint");
    case GeometryType::GeometryTypePolyline:
        return QStringLiteral("polyline");
    case GeometryType::GeometryTypePolygon:
        return QStringLiteral("polygon");
    default:
        return QStringLiteral("none");
    }
}

// Besides the id, a layer must have an object id field; most other members may be missing. The
// fields are read before the object id check because that check searches them.
bool FeatureServiceJson::readLayer(const QByteArray &bytes, Layer *layer, QString *error)
{
    QJsonObject object;
    if (!fsjObject(bytes, &object, error))
        return false;
    Layer read;
    read.json = object;
    QString geometryType;
    qint64 wkid = 0;
    if (!fsjInteger(object, "id", &read.id, error, true) || !fsjText(object, "name", &read.name, error)
        || !fsjText(object, "geometryType", &geometryType, error)
        || !fsjBool(object, "hasZ", &read.hasZ, error) || !fsjBool(object, "hasM", &read.hasM, error)
        || !fsjText(object, "objectIdField", &read.objectIdField, error)
        || !fsjText(object, "globalIdField", &read.globalIdField, error)
        || !fsjText(object, "typeIdField", &read.typeIdField, error)
        || !fsjText(object, "displayField", &read.displayField, error)
        || !fsjText(object, "subtypeField", &read.subtypeField, error)
        || !fsjBool(object, "hasAttachments", &read.hasAttachments, error)
        || !fsjObjects(object, "types", &read.types, error)
        || !fsjObjects(object, "templates", &read.templates, error)
        || !fsjObjects(object, "subtypes", &read.subtypes, error))
        return false;
    // A missing spatial reference, or one without a "wkid", leaves the id at 0. The range is
    // tested while the value is still 64 bits wide, so the cast to int cannot cut it.
    const QJsonValue spatialReference = object.value(QLatin1String("spatialReference"));
    if (spatialReference.isObject()) {
        if (!fsjInteger(spatialReference.toObject(), "wkid", &wkid, error, false))
            return false;
        if (wkid < 0 || wkid > 999999) {
            *error = QStringLiteral("The service's spatial reference is no well-known id");
            return false;
        }
        read.wkid = int(wkid);
    }
    // The code may be a number or text, so it goes through fsjValue() like an attribute. When it
    // is missing, the variant stays invalid.
    const QJsonValue defaultSubtype = object.value(QLatin1String("defaultSubtypeCode"));
    if (!defaultSubtype.isUndefined() && !defaultSubtype.isNull())
        read.defaultSubtypeCode = fsjValue(defaultSubtype);
    static const struct
    {
        const char *name;
        GeometryType type;
    } geometryTypes[] = { { "point", GeometryType::GeometryTypePoint },
        { "multipoint", GeometryType::GeometryTypeMultipoint },
        { "polyline", GeometryType::GeometryTypePolyline },
        { "polygon", GeometryType::GeometryTypePolygon } };
    // No type or "none" describes a plain table: known is true but hasGeometry stays false. Any
    // other text must equal a table entry exactly, so "Point" is refused.
    bool known = geometryType.isEmpty() || geometryType == QLatin1String("none");
    for (const auto &entry : geometryTypes) {
        if (geometryType == QLatin1String(entry.name)) {
            read.geometryType = entry.type;
            read.hasGeometry = true;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("The service's geometry type %1 is not known").arg(geometryType);
        return false;
    }
    // Read leniently, unlike the other lists: a value that is no array counts as empty, and
    // entries that are not text are skipped.
    const QJsonValue capabilities = object.value(QLatin1String("capabilities"));
    for (const QJsonValue &capability : capabilities.toArray()) {
        if (capability.isString())
            read.capabilities.append(capability.toString());
    }
    QJsonArray fields;
    if (!fsjObjects(object, "fields", &fields, error))
        return false;
    for (const QJsonValue &entry : fields) {
        const QJsonObject item = entry.toObject();
        Field field;
        QString type;
        qint64 length = 0;
        if (!fsjText(item, "name", &field.name, error) || !fsjText(item, "type", &type, error)
            || !fsjText(item, "alias", &field.alias, error)
            || !fsjBool(item, "editable", &field.editable, error)
            || !fsjBool(item, "nullable", &field.nullable, error)
            || !fsjInteger(item, "length", &length, error, false))
            return false;
        if (field.name.isEmpty()) {
            *error = QStringLiteral("A field of the service has no name");
            return false;
        }
        // Names are compared without case, so "Name" and "NAME" clash. qAsConst keeps the loop
        // from detaching the shared list.
        for (const Field &other : qAsConst(read.fields)) {
            if (other.name.compare(field.name, Qt::CaseInsensitive) == 0) {
                *error = QStringLiteral("The service names the field %1 twice").arg(field.name);
                return false;
            }
        }
        // A missing or unfamiliar type name is no error; the field is kept as FieldTypeUnknown.
        // Only geometry and raster types are turned away.
        field.type = fieldType(type);
        if (field.type == FieldType::FieldTypeGeometry || field.type == FieldType::FieldTypeRaster) {
            *error
                = QStringLiteral("The field %1 has a type a layer's attribute cannot have").arg(field.name);
            return false;
        }
        // A negative length becomes 0, and one too large for int becomes INT_MAX.
        field.length = int(qBound<qint64>(0, length, INT_MAX));
        read.fields.append(field);
    }
    // The match is exact, unlike the duplicate check above: an "objectIdField" of "objectid" does
    // not find a field "OBJECTID". A missing "objectIdField" fails here too, since no field has an
    // empty name.
    bool hasObjectId = false;
    for (const Field &field : qAsConst(read.fields))
        hasObjectId
            = hasObjectId || (field.name == read.objectIdField && field.type == FieldType::FieldTypeOID);
    if (!hasObjectId) {
        *error = QStringLiteral("The service's layer has no object id field");
        return false;
    }
    QJsonArray relationships;
    if (!fsjObjects(object, "relationships", &relationships, error))
        return false;
    for (const QJsonValue &entry : relationships) {
        const QJsonObject item = entry.toObject();
        Relationship relationship;
        QString role;
        if (!fsjInteger(item, "id", &relationship.id, error, true)
            || !fsjText(item, "name", &relationship.name, error)
            || !fsjInteger(item, "relatedTableId", &relationship.relatedTableId, error, true)
            || !fsjText(item, "role", &role, error)
            || !fsjText(item, "cardinality", &relationship.cardinality, error)
            || !fsjText(item, "keyField", &relationship.keyField, error)
            || !fsjText(item, "relatedKeyField", &relationship.relatedKeyField, error)
            || !fsjBool(item, "composite", &relationship.composite, error))
            return false;
        // A missing role leaves the text empty and is refused here. After this test, anything that
        // is not "origin" must be "destination", so one bool can hold it.
        if (role != QLatin1String("origin") && role != QLatin1String("destination")) {
            *error = QStringLiteral("A relationship's role is neither origin nor destination");
            return false;
        }
        relationship.origin = role == QLatin1String("origin");
        read.relationships.append(relationship);
    }
    *layer = read;
    return true;
}

bool FeatureServiceJson::readQuery(const QByteArray &bytes, Query *query, QString *error)
{
    QJsonObject object;
    if (!fsjObject(bytes, &object, error))
        return false;
    Query read;
    // The mere presence of "count" decides the kind of answer. Any features next to it are
    // ignored, and a null count is an error rather than a reason to read the features.
    if (object.contains(QLatin1String("count"))) {
        read.countOnly = true;
        if (!fsjInteger(object, "count", &read.count, error, true))
            return false;
        *query = read;
        return true;
    }
    QJsonArray features;
    if (!fsjObjects(object, "features", &features, error) || !fsjFeatures(features, &read.features, error)
        || !fsjBool(object, "transferLimitExceeded", &read.transferLimitExceeded, error))
        return false;
    *query = read;
    return true;
}

// True means the answer could be read, not that the edits worked: a refused edit arrives as an
// outcome with success false, so callers must look at each one.
bool FeatureServiceJson::readEdits(const QByteArray &bytes, Edits *edits, QString *error)
{
    QJsonObject object;
    if (!fsjObject(bytes, &object, error))
        return false;
    Edits read;
    if (!fsjOutcomes(object, "adds", &read.adds, error)
        || !fsjOutcomes(object, "updates", &read.updates, error)
        || !fsjOutcomes(object, "deletes", &read.deletes, error))
        return false;
    *edits = read;
    return true;
}

// Works like readQuery(): a "count" member makes it a count answer, otherwise the groups are read.
bool FeatureServiceJson::readRelated(const QByteArray &bytes, Related *related, QString *error)
{
    QJsonObject object;
    if (!fsjObject(bytes, &object, error))
        return false;
    Related read;
    if (object.contains(QLatin1String("count"))) {
        read.countOnly = true;
        if (!fsjInteger(object, "count", &read.count, error, true))
            return false;
        *related = read;
        return true;
    }
    QJsonArray groups;
    if (!fsjObjects(object, "groups", &groups, error))
        return false;
    for (const QJsonValue &entry : groups) {
        const QJsonObject item = entry.toObject();
        RelatedGroup group;
        QJsonArray features;
        // A group must name its relationship, but it may come without features and is then kept
        // with an empty list.
        if (!fsjInteger(item, "relationshipId", &group.relationshipId, error, true)
            || !fsjObjects(item, "features", &features, error)
            || !fsjFeatures(features, &group.features, error))
            return false;
        read.groups.append(group);
    }
    *related = read;
    return true;
}

// The one answer here whose root is a list, so it goes through fsjDocument() directly. An error
// object still fails there with the service's own message, before the list test could hide it.
bool FeatureServiceJson::readAttachments(
    const QByteArray &bytes, QList<Attachment> *attachments, QString *error)
{
    QJsonDocument document;
    if (!fsjDocument(bytes, &document, error))
        return false;
    if (!document.isArray()) {
        *error = QStringLiteral("The service's attachment list is not a list");
        return false;
    }
    QList<Attachment> read;
    for (const QJsonValue &entry : document.array()) {
        if (!entry.isObject()) {
            *error = QStringLiteral("An attachment of the service's list is not an object");
            return false;
        }
        const QJsonObject item = entry.toObject();
        Attachment attachment;
        // Only the id is required, as it is what addresses the attachment. Without a "size" the
        // size reads as 0.
        if (!fsjInteger(item, "id", &attachment.id, error, true)
            || !fsjText(item, "name", &attachment.name, error)
            || !fsjText(item, "contentType", &attachment.contentType, error)
            || !fsjInteger(item, "size", &attachment.size, error, false))
            return false;
        read.append(attachment);
    }
    *attachments = read;
    return true;
}

bool FeatureServiceJson::readAttachmentEdits(
    const QByteArray &bytes, const char *key, QList<EditOutcome> *outcomes, QString *error)
{
    QJsonObject object;
    if (!fsjObject(bytes, &object, error))
        return false;
    // An absent key is an error here, whereas readEdits() takes an absent list as no edits.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        *error = QStringLiteral("The service's answer holds no \"%1\"").arg(QLatin1String(key));
        return false;
    }
    QJsonArray array;
    // Adding answers with one object and deleting with a list. Wrapping the single object lets
    // both run through fsjOutcomeList(); any other type fails in fsjObjects().
    if (value.isObject())
        array.append(value);
    else if (!fsjObjects(object, key, &array, error))
        return false;
    QList<EditOutcome> read;
    if (!fsjOutcomeList(array, &read, error))
        return false;
    *outcomes = read;
    return true;
}

} // namespace QGVImpl
