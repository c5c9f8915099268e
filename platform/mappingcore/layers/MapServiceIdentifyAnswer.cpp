/*
 * Turns a map service's answer to an identify request into a list of results. read checks the
 * outer object, then builds each result from its layer id, its attributes and, where given, its
 * geometry. geometry settles the spatial reference first and then picks the shape from the keys
 * present, with the helpers above it reading nested coordinate arrays. A single malformed entry
 * makes the whole read fail rather than being skipped.
 */
#include "MapServiceIdentifyAnswer.h"

#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "SpatialReferenceImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace QGVImpl {

namespace {

// [x, y] or [x, y, z]; false when x or y is no number.
bool servicePosition(const QJsonValue &value, bool withZ, Vertex *vertex)
{
    // A value that is no array reads as an empty one and fails the size test. The third number is
    // used only with withZ, and later ones are ignored.
    const QJsonArray position = value.toArray();
    if (position.size() < 2 || !position.at(0).isDouble() || !position.at(1).isDouble())
        return false;
    vertex->x = position.at(0).toDouble();
    vertex->y = position.at(1).toDouble();
    if (withZ && position.size() > 2 && position.at(2).isDouble())
        vertex->z = position.at(2).toDouble();
    return true;
}

// The first bad position fails the whole path, and *path then holds the positions before it. An
// empty array is accepted and gives an empty path.
bool servicePath(const QJsonValue &value, bool withZ, GeometryModel::Path *path)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &entry : value.toArray()) {
        Vertex vertex;
        if (!servicePosition(entry, withZ, &vertex))
            return false;
        path->append(vertex);
    }
    return true;
}

// Closing is judged by x and y alone, z is not compared. The ring (0,0), (0,1), (1,1), (0,0) is
// kept as its first three vertices; a ring of one position is left as it is.
bool serviceParts(const QJsonValue &value, bool withZ, bool rings, QVector<GeometryModel::Path> *parts)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &entry : value.toArray()) {
        GeometryModel::Path path;
        if (!servicePath(entry, withZ, &path))
            return false;
        // Services close their rings; the core's rings are not repeated closed.
        if (rings && path.size() > 1 && path.first().x == path.last().x && path.first().y == path.last().y)
            path.removeLast();
        parts->append(path);
    }
    return true;
}

// The caller's reference stands in when the geometry names none or names one that cannot be read.
// {"wkid": 102100, "latestWkid": 3857} is passed on as {"wkid": 3857}; the well-known text is used
// only when the chosen id is no number.
std::shared_ptr<SpatialReferenceImpl> serviceReference(
    const QJsonObject &json, const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    const QJsonObject given = json.value(QStringLiteral("spatialReference")).toObject();
    if (given.isEmpty())
        return reference;
    QJsonObject plain;
    // Services name a reference by its latest id too; the core reads the plain one.
    const QJsonValue wkid = given.contains(QStringLiteral("latestWkid"))
        ? given.value(QStringLiteral("latestWkid"))
        : given.value(QStringLiteral("wkid"));
    if (wkid.isDouble())
        plain.insert(QStringLiteral("wkid"), wkid);
    else if (given.value(QStringLiteral("wkt")).isString())
        plain.insert(QStringLiteral("wkText"), given.value(QStringLiteral("wkt")));
    const auto read = SpatialReferenceImpl::fromJson(QString::fromUtf8(QJsonDocument(plain).toJson()));
    return read ? read : reference;
}

} // namespace

// The form is recognised by its keys, tested in the order x, points, rings or paths, xmin. Once a
// key matches, bad content gives null instead of trying the next form.
std::shared_ptr<GeometryImpl> MapServiceIdentifyAnswer::geometry(
    const QJsonObject &json, const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    const auto sr = serviceReference(json, reference);
    const bool withZ = json.value(QStringLiteral("hasZ")).toBool();
    if (json.contains(QStringLiteral("x"))) {
        Vertex vertex;
        if (!json.value(QStringLiteral("x")).isDouble() || !json.value(QStringLiteral("y")).isDouble())
            return nullptr;
        vertex.x = json.value(QStringLiteral("x")).toDouble();
        vertex.y = json.value(QStringLiteral("y")).toDouble();
        // A point takes its z whenever there is one; hasZ matters only for the forms made of
        // coordinate arrays.
        if (json.value(QStringLiteral("z")).isDouble())
            vertex.z = json.value(QStringLiteral("z")).toDouble();
        return GeometryImpl::create(GeometryModel::point(vertex), sr);
    }
    if (json.contains(QStringLiteral("points"))) {
        GeometryModel::Path points;
        if (!servicePath(json.value(QStringLiteral("points")), withZ, &points))
            return nullptr;
        return GeometryImpl::create(GeometryModel::multipoint(points, withZ, false), sr);
    }
    // Where both keys are present rings wins, and the flag then decides three things together:
    // which array is read, whether closing vertices are dropped and which shape is built.
    const bool rings = json.contains(QStringLiteral("rings"));
    if (rings || json.contains(QStringLiteral("paths"))) {
        QVector<GeometryModel::Path> parts;
        if (!serviceParts(
                json.value(rings ? QStringLiteral("rings") : QStringLiteral("paths")), withZ, rings, &parts))
            return nullptr;
        return GeometryImpl::create(rings ? GeometryModel::polygon(parts, withZ, false)
                                          : GeometryModel::polyline(parts, withZ, false),
            sr);
    }
    if (json.contains(QStringLiteral("xmin"))) {
        Vertex lower, upper;
        const QStringList names { QStringLiteral("xmin"), QStringLiteral("ymin"), QStringLiteral("xmax"),
            QStringLiteral("ymax") };
        for (const QString &name : names) {
            if (!json.value(name).isDouble())
                return nullptr;
        }
        lower.x = json.value(names.at(0)).toDouble();
        lower.y = json.value(names.at(1)).toDouble();
        upper.x = json.value(names.at(2)).toDouble();
        upper.y = json.value(names.at(3)).toDouble();
        return GeometryImpl::create(GeometryModel::envelope(lower, upper), sr);
    }
    return nullptr;
}

// QJsonObject holds its keys sorted, so the pairs come in key order, not in the order the service
// wrote them.
QList<QPair<QString, QVariant>> MapServiceIdentifyAnswer::attributes(const QJsonObject &json)
{
    QList<QPair<QString, QVariant>> values;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        QVariant value;
        switch (it.value().type()) {
        case QJsonValue::Bool:
            value = it.value().toBool();
            break;
        case QJsonValue::Double: {
            // Below 9.0e15, just under 2^53, a double holds each whole number exactly, so the
            // conversion loses nothing. 12 becomes an integer, while 12.5 and 1e16 stay doubles.
            const double number = it.value().toDouble();
            // Whole numbers stay whole, as the service's integer fields are.
            if (number == std::floor(number) && std::abs(number) < 9.0e15)
                value = qint64(number);
            else
                value = number;
            break;
        }
        case QJsonValue::String:
            value = it.value().toString();
            break;
        // Nested values are kept as compact JSON text, so an attribute's value is a plain scalar
        // throughout.
        case QJsonValue::Array:
        case QJsonValue::Object:
            value = QString::fromUtf8(it.value().isArray()
                    ? QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact)
                    : QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact));
            break;
        // A null leaves the QVariant invalid, but the pair is still appended, so the field's name
        // is not lost.
        default:
            break;
        }
        values.append({ it.key(), value });
    }
    return values;
}

// *results is cleared only once the outer checks have passed: a failure before that leaves the
// caller's list untouched, a later one leaves the results read so far. Use the list only when true
// is returned.
bool MapServiceIdentifyAnswer::read(const QByteArray &answer,
    const std::shared_ptr<SpatialReferenceImpl> &reference, QVector<MapServiceIdentifyResult> *results,
    QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    // Text that does not parse gives a null document, which is no object either, so one test
    // catches both cases and parseError picks the message.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
            ? QStringLiteral("the identify answer is no JSON: %1").arg(parseError.errorString())
            : QStringLiteral("the identify answer is no JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    // Tested before the results, so an answer that holds both counts as a failure.
    if (root.contains(QStringLiteral("error"))) {
        const QJsonObject failure = root.value(QStringLiteral("error")).toObject();
        // The code and message are each optional: 400 with "Bad" ends in "an error (400): Bad".
        // Both go into one arg call, which replaces the markers in a single pass, so a "%1" inside
        // the service's message stays as it is.
        const QString message = failure.value(QStringLiteral("message")).toString();
        const int code = failure.value(QStringLiteral("code")).toInt();
        *error = QStringLiteral("the service answered with an error%1%2")
                     .arg(code ? QStringLiteral(" (%1)").arg(code) : QString(),
                         message.isEmpty() ? QString() : QStringLiteral(": ") + message);
        return false;
    }
    if (!root.value(QStringLiteral("results")).isArray()) {
        *error = QStringLiteral("the identify answer has no results");
        return false;
    }
    const QJsonArray entries = root.value(QStringLiteral("results")).toArray();
    results->clear();
    // Results past MaximumResults are ignored without an error and are not checked either.
    for (int i = 0; i < entries.size() && i < MaximumResults; ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const QJsonValue id = entry.value(QStringLiteral("layerId"));
        const QJsonValue attributes = entry.value(QStringLiteral("attributes"));
        // The id must be whole and small enough to convert exactly to a 64-bit integer. Attributes
        // may be missing, which gives an empty list, but an explicit null is refused.
        if (!id.isDouble() || id.toDouble() != std::floor(id.toDouble()) || std::abs(id.toDouble()) > 9.0e15
            || (!attributes.isUndefined() && !attributes.isObject())) {
            *error
                = QStringLiteral("result %1 of the identify answer has no layer id or attributes").arg(i + 1);
            return false;
        }
        MapServiceIdentifyResult result;
        result.layerId = qint64(id.toDouble());
        result.layerName = entry.value(QStringLiteral("layerName")).toString();
        // The class name is needed because the local variable attributes hides the method.
        result.attributes = MapServiceIdentifyAnswer::attributes(attributes.toObject());
        const QJsonValue shape = entry.value(QStringLiteral("geometry"));
        // A missing or null geometry is allowed and leaves the result without one. Any other value
        // must be an object that geometry can read.
        if (shape.isObject()) {
            result.geometry = geometry(shape.toObject(), reference);
            if (!result.geometry) {
                *error = QStringLiteral("result %1 of the identify answer has a geometry of no known form")
                             .arg(i + 1);
                return false;
            }
        } else if (!shape.isUndefined() && !shape.isNull()) {
            *error = QStringLiteral("result %1 of the identify answer has a geometry of no known form")
                         .arg(i + 1);
            return false;
        }
        results->append(result);
    }
    return true;
}

} // namespace QGVImpl
