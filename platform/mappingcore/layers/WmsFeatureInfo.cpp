/*
 * Turns a map service's feature info answer into entries of layer name, attributes and geometry.
 * chooseFormat picks a format to ask for, and read sends the answer to the reader of that format.
 * XML is first flattened into a vector of nodes, then walked for features, whose children become
 * attributes or a geometry; GeoJSON is read straight from its objects, and plain text or HTML
 * becomes one entry. Readers return false with *error at the first problem, and entries added
 * before it stay in the list, so callers must go by the result.
 */
#include "WmsFeatureInfo.h"

#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "MapServiceIdentifyAnswer.h"
#include "OgcCapabilities.h"
#include "SpatialReferenceImpl.h"
#include "XmlEntityBound.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace QGVImpl {

namespace {

// The elements of a GML answer as a small tree: a feature is read from its element's children.
struct InfoNode
{
    // The local name without its prefix: "gml:Point" is kept as "Point", so the comparisons below
    // work for whichever prefix a service uses.
    QString name;
    QString srsName;
    // The element's own characters, joined from all pieces the reader reports; the text of child
    // elements is not included.
    QString text;
    // Indexes into the same vector of nodes. Unlike pointers they stay valid when the vector
    // grows.
    QVector<int> children;
};

// Appends the elements in document order, so the root is node 0 and a parent comes before its
// children. The open list is the stack of elements not yet closed.
bool infoTree(const QByteArray &answer, QVector<InfoNode> *nodes, QString *error)
{
    // Runs before the parser sees the answer, so a refused document is never expanded.
    const QString refusal = XmlEntityBound::check(answer);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QXmlStreamReader xml(answer);
    QVector<int> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // This also bounds the recursion of infoFind, infoPathBelow and infoCollect, which go
            // one call deeper per element level.
            if (open.size() >= WmsFeatureInfo::MaximumDepth) {
                *error = QStringLiteral("the answer nests elements deeper than %1")
                             .arg(WmsFeatureInfo::MaximumDepth);
                return false;
            }
            InfoNode node;
            node.name = xml.name().toString();
            node.srsName = xml.attributes().value(QStringLiteral("srsName")).toString();
            nodes->append(node);
            // The parent is looked up by index after the append, since the append may have moved
            // the nodes.
            if (!open.isEmpty())
                (*nodes)[open.last()].children.append(nodes->size() - 1);
            open.append(nodes->size() - 1);
        } else if (xml.isEndElement()) {
            open.removeLast();
        } else if ((xml.isCharacters() || xml.isCDATA()) && !open.isEmpty()) {
            (*nodes)[open.last()].text += xml.text();
        }
    }
    // The loop also ends when the reader meets an error, so a document cut off halfway is caught
    // here.
    if (xml.hasError()) {
        *error = QStringLiteral("the answer is no XML document: %1").arg(xml.errorString());
        return false;
    }
    if (nodes->isEmpty()) {
        *error = QStringLiteral("the answer is an empty XML document");
        return false;
    }
    return true;
}

// The reference named by an srsName, and whether its coordinates come latitude first.
std::shared_ptr<SpatialReferenceImpl> infoReference(
    const QString &srsName, const std::shared_ptr<SpatialReferenceImpl> &fallback, bool *latitudeFirst)
{
    *latitudeFirst = false;
    bool longitudeFirst = false;
    // Without an srsName the code is 0: the fallback is used and coordinates are read as x, y.
    const int code = srsName.isEmpty() ? 0 : OgcCapabilities::epsgCode(srsName, &longitudeFirst);
    if (code <= 0)
        return fallback;
    // For code 4326 a URN means latitude first unless epsgCode reported longitude first, while
    // "EPSG:4326" means x, y. A projected reference such as 3857 is not swapped in either form.
    auto reference = std::make_shared<SpatialReferenceImpl>(code);
    // "EPSG:n" keeps the old x, y order; the URN and URL forms follow the reference's axes.
    const bool authorityOrder = srsName.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive)
        || srsName.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    *latitudeFirst = authorityOrder && !longitudeFirst && reference->isGeographic();
    return reference;
}

// Adds to *numbers and sets *ok to false on failure but never to true, so the caller must start it
// as true and may use one flag for several calls.
void infoNumbers(const QString &text, QVector<double> *numbers, bool *ok)
{
    // Blanks and commas both separate: "1 2,3" gives 1, 2 and 3. Being static, the expression is
    // built once.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool number = false;
        const double value = part.toDouble(&number);
        // Qt reads "nan" and "inf" as numbers, so the finite test is needed to keep them out of
        // geometries.
        if (!number || !std::isfinite(value)) {
            *ok = false;
            return;
        }
        numbers->append(value);
    }
}

// The vertices of one geometry element's own coordinates (pos, posList, coordinates), swapped when the
// reference reads latitude first.
bool infoVertices(
    const QVector<InfoNode> &nodes, const InfoNode &node, bool latitudeFirst, GeometryModel::Path *path)
{
    bool ok = true;
    // Looks at direct children and skips those that hold no coordinates. Several pos elements add
    // to one path. With no coordinates at all the result is true and the path stays as it was, so
    // callers check its size.
    for (int index : node.children) {
        const InfoNode &child = nodes.at(index);
        QVector<double> numbers;
        int dimension = 2;
        if (child.name == QLatin1String("coordinates")) {
            // Tuples apart by blanks, values by commas.
            const QStringList tuples = child.text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &tuple : tuples) {
                QVector<double> values;
                infoNumbers(tuple, &values, &ok);
                if (!ok || values.size() < 2)
                    return false;
                // Further values of a tuple are dropped: "1,2,9 3,4,9" gives 1, 2, 3, 4.
                numbers << values.at(0) << values.at(1);
            }
        } else if (child.name == QLatin1String("pos") || child.name == QLatin1String("posList")
            || child.name == QLatin1String("lowerCorner") || child.name == QLatin1String("upperCorner")) {
            infoNumbers(child.text, &numbers, &ok);
        } else {
            continue;
        }
        // An odd count leaves a number without a partner, so "1 2 3" in a posList is refused.
        if (!ok || numbers.size() % dimension != 0)
            return false;
        // With latitude first, "52 13" becomes x 13 and y 52.
        for (int i = 0; i + 1 < numbers.size(); i += dimension) {
            Vertex vertex;
            vertex.x = latitudeFirst ? numbers.at(i + 1) : numbers.at(i);
            vertex.y = latitudeFirst ? numbers.at(i) : numbers.at(i + 1);
            path->append(vertex);
        }
    }
    return true;
}

// These are the kinds infoGeometry knows. A name added here needs its own branch there, or it
// would be read as a collection of polygons.
bool infoIsGeometry(const QString &name)
{
    static const QStringList names { QStringLiteral("Point"), QStringLiteral("LineString"),
        QStringLiteral("Polygon"), QStringLiteral("MultiPoint"), QStringLiteral("MultiLineString"),
        QStringLiteral("MultiCurve"), QStringLiteral("MultiPolygon"), QStringLiteral("MultiSurface"),
        QStringLiteral("Envelope"), QStringLiteral("Box") };
    return names.contains(name);
}

// The elements below (or at) index whose name is one of names, depth first, not looking inside them.
void infoFind(const QVector<InfoNode> &nodes, int index, const QStringList &names, QVector<int> *found)
{
    if (names.contains(nodes.at(index).name)) {
        found->append(index);
        // Stopping at a match keeps an element nested in a found one from being counted again.
        return;
    }
    for (int child : nodes.at(index).children)
        infoFind(nodes, child, names, found);
}

// A ring's or line's vertices: its own coordinates, else those of the element inside it (LinearRing).
bool infoPathBelow(const QVector<InfoNode> &nodes, int index, bool latitudeFirst, GeometryModel::Path *path)
{
    if (!infoVertices(nodes, nodes.at(index), latitudeFirst, path))
        return false;
    // Goes down until some coordinates are found, then stops: exterior, LinearRing, posList is the
    // usual way. The test stands inside the loop so that a second child cannot add its vertices to
    // the first one's ring.
    for (int child : nodes.at(index).children) {
        if (!path->isEmpty())
            break;
        if (!infoPathBelow(nodes, child, latitudeFirst, path))
            return false;
    }
    return true;
}

// Appends to *rings without clearing it, so that the members of a multi-polygon can gather in one
// list.
bool infoPolygonRings(
    const QVector<InfoNode> &nodes, int index, bool latitudeFirst, QVector<GeometryModel::Path> *rings)
{
    const QStringList outer { QStringLiteral("exterior"), QStringLiteral("outerBoundaryIs") };
    const QStringList inner { QStringLiteral("interior"), QStringLiteral("innerBoundaryIs") };
    // Two passes put the outer rings before the inner ones, whatever their order in the document.
    for (const QStringList &names : { outer, inner }) {
        for (int child : nodes.at(index).children) {
            if (!names.contains(nodes.at(child).name))
                continue;
            GeometryModel::Path ring;
            if (!infoPathBelow(nodes, child, latitudeFirst, &ring) || ring.size() < 3)
                return false;
            // The encoding repeats the first vertex at the end, the stored ring does not: A, B, C,
            // D, A is kept as A, B, C, D.
            if (ring.first() == ring.last())
                ring.removeLast();
            rings->append(ring);
        }
    }
    return !rings->isEmpty();
}

// Null means the element could not be read. The reference and axis order come from this element's
// srsName and serve its members too.
std::shared_ptr<GeometryImpl> infoGeometry(
    const QVector<InfoNode> &nodes, int index, const std::shared_ptr<SpatialReferenceImpl> &fallback)
{
    const InfoNode &node = nodes.at(index);
    bool latitudeFirst = false;
    const auto reference = infoReference(node.srsName, fallback, &latitudeFirst);
    const QString &kind = node.name;
    if (kind == QLatin1String("Point")) {
        GeometryModel::Path path;
        // The count matters as well as the result, because a Point without coordinates also passes
        // infoVertices.
        if (!infoVertices(nodes, node, latitudeFirst, &path) || path.size() != 1)
            return nullptr;
        return GeometryImpl::create(GeometryModel::point(path.first()), reference);
    }
    if (kind == QLatin1String("LineString")) {
        GeometryModel::Path path;
        if (!infoVertices(nodes, node, latitudeFirst, &path) || path.size() < 2)
            return nullptr;
        return GeometryImpl::create(GeometryModel::polyline({ path }, false, false), reference);
    }
    if (kind == QLatin1String("Polygon")) {
        QVector<GeometryModel::Path> rings;
        if (!infoPolygonRings(nodes, index, latitudeFirst, &rings))
            return nullptr;
        return GeometryImpl::create(GeometryModel::polygon(rings, false, false), reference);
    }
    if (kind == QLatin1String("Envelope") || kind == QLatin1String("Box")) {
        GeometryModel::Path corners;
        // The two vertices come from a lowerCorner and an upperCorner, or from a coordinates
        // element with two tuples.
        if (!infoVertices(nodes, node, latitudeFirst, &corners) || corners.size() != 2)
            return nullptr;
        return GeometryImpl::create(GeometryModel::envelope(corners.at(0), corners.at(1)), reference);
    }
    // The Multi forms: their members, each of its own kind.
    QVector<int> members;
    // Whatever is neither points nor lines is taken as polygons, which covers MultiPolygon and
    // MultiSurface.
    const bool points = kind == QLatin1String("MultiPoint");
    const bool lines = kind == QLatin1String("MultiLineString") || kind == QLatin1String("MultiCurve");
    const QString memberKind = points ? QStringLiteral("Point")
        : lines                       ? QStringLiteral("LineString")
                                      : QStringLiteral("Polygon");
    // The search goes through wrappers such as pointMember or surfaceMember, so these need not be
    // named.
    for (int child : node.children)
        infoFind(nodes, child, { memberKind }, &members);
    if (members.isEmpty())
        return nullptr;
    QVector<GeometryModel::Path> parts;
    GeometryModel::Path vertices;
    // Points gather in one vertex list, lines add a path each, and polygons add all their rings to
    // the same parts. One unreadable member gives up the whole geometry.
    for (int member : qAsConst(members)) {
        bool ok = true;
        if (points) {
            ok = infoVertices(nodes, nodes.at(member), latitudeFirst, &vertices);
        } else if (lines) {
            GeometryModel::Path path;
            ok = infoVertices(nodes, nodes.at(member), latitudeFirst, &path) && path.size() >= 2;
            parts.append(path);
        } else {
            ok = infoPolygonRings(nodes, member, latitudeFirst, &parts);
        }
        if (!ok)
            return nullptr;
    }
    if (points)
        return GeometryImpl::create(GeometryModel::multipoint(vertices, false, false), reference);
    return GeometryImpl::create(
        lines ? GeometryModel::polyline(parts, false, false) : GeometryModel::polygon(parts, false, false),
        reference);
}

// Reads one feature element: each child is a property that holds either the geometry or an
// attribute.
bool infoFeature(const QVector<InfoNode> &nodes, int index, const QString &layerName,
    const std::shared_ptr<SpatialReferenceImpl> &reference, QVector<WmsFeatureInfoEntry> *entries,
    QString *error)
{
    // A full list is no error: further features are passed over and the read still succeeds.
    if (entries->size() >= WmsFeatureInfo::MaximumEntries)
        return true;
    WmsFeatureInfoEntry entry;
    entry.layerName = layerName;
    for (int child : nodes.at(index).children) {
        const InfoNode &node = nodes.at(child);
        // Its Envelope would otherwise be taken for the feature's geometry, as it often comes
        // first.
        if (node.name == QLatin1String("boundedBy"))
            continue;
        // A geometry may sit inside a property element or be the child itself; the second case is
        // put in front so that the outer element is read as a whole.
        QVector<int> shapes;
        for (int inner : node.children) {
            if (infoIsGeometry(nodes.at(inner).name))
                shapes.append(inner);
        }
        if (infoIsGeometry(node.name))
            shapes.prepend(child);
        if (!shapes.isEmpty()) {
            // The first geometry wins. Later ones are not read, and they do not become attributes
            // either.
            if (!entry.geometry) {
                entry.geometry = infoGeometry(nodes, shapes.first(), reference);
                if (!entry.geometry) {
                    *error = QStringLiteral("a feature of layer \"%1\" has a geometry that does not read")
                                 .arg(layerName);
                    return false;
                }
            }
            continue;
        }
        // An element without children is an attribute, with blanks trimmed from its value. An
        // element with children but no geometry directly in it is left out.
        if (node.children.isEmpty())
            entry.attributes.append({ node.name, node.text.trimmed() });
    }
    entries->append(entry);
    return true;
}

// Finds features in two layouts: member elements whose children are features, named after their
// own element, and "_layer" elements holding "_feature" elements. Other elements are searched
// further down.
bool infoCollect(const QVector<InfoNode> &nodes, int index,
    const std::shared_ptr<SpatialReferenceImpl> &reference, QVector<WmsFeatureInfoEntry> *entries,
    QString *error)
{
    const InfoNode &node = nodes.at(index);
    const QString &name = node.name;
    if (name == QLatin1String("featureMember") || name == QLatin1String("featureMembers")
        || name == QLatin1String("member")) {
        for (int child : node.children) {
            if (!infoFeature(nodes, child, nodes.at(child).name, reference, entries, error))
                return false;
        }
        return true;
    }
    // "_layer" has 6 characters, so "roads_layer" gives "roads" and a bare "_layer", which would
    // leave no name, is not taken as a layer.
    if (name.endsWith(QLatin1String("_layer")) && name.size() > 6) {
        const QString layer = name.chopped(6);
        for (int child : node.children) {
            const bool feature = nodes.at(child).name.endsWith(QLatin1String("_feature"));
            // A child that is no feature is searched in turn, so layers nested in layers are found
            // under their own names.
            if (feature ? !infoFeature(nodes, child, layer, reference, entries, error)
                        : !infoCollect(nodes, child, reference, entries, error))
                return false;
        }
        return true;
    }
    for (int child : node.children) {
        if (!infoCollect(nodes, child, reference, entries, error))
            return false;
    }
    return true;
}

bool infoReadGml(const QByteArray &answer, const std::shared_ptr<SpatialReferenceImpl> &reference,
    QVector<WmsFeatureInfoEntry> *entries, QString *error)
{
    QVector<InfoNode> nodes;
    if (!infoTree(answer, &nodes, error))
        return false;
    // A successful infoTree leaves at least one node, so the first one can be read.
    const QString &root = nodes.first().name;
    if (root == QLatin1String("ServiceExceptionReport") || root == QLatin1String("ExceptionReport")) {
        QStringList texts;
        // Scans the flat list, so the depth of the messages does not matter. "ServiceException"
        // ends in "Exception" and is taken, while the report elements around it do not and are
        // passed over.
        for (const InfoNode &node : qAsConst(nodes)) {
            if (node.name.endsWith(QLatin1String("Exception"))
                || node.name == QLatin1String("ExceptionText")) {
                if (!node.text.trimmed().isEmpty())
                    texts.append(node.text.trimmed());
            }
        }
        *error
            = QStringLiteral("the service answered with an exception%1")
                  .arg(texts.isEmpty() ? QString() : QStringLiteral(": ") + texts.join(QStringLiteral("; ")));
        return false;
    }
    return infoCollect(nodes, 0, reference, entries, error);
}

// Reads an array of positions. GeoJSON puts x or longitude first, so nothing is swapped here,
// unlike in the XML reader.
bool infoJsonPath(const QJsonValue &value, GeometryModel::Path *path)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &position : value.toArray()) {
        const QJsonArray pair = position.toArray();
        // An entry that is no array converts to an empty one and fails on its size. Values after
        // the second are ignored: [13, 52, 100] gives x 13 and y 52.
        if (pair.size() < 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
            return false;
        Vertex vertex;
        vertex.x = pair.at(0).toDouble();
        vertex.y = pair.at(1).toDouble();
        path->append(vertex);
    }
    return true;
}

// Reads an array of paths and appends each to *parts; rings tells whether a repeated closing
// vertex is dropped.
bool infoJsonParts(const QJsonValue &value, bool rings, QVector<GeometryModel::Path> *parts)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &entry : value.toArray()) {
        GeometryModel::Path path;
        if (!infoJsonPath(entry, &path))
            return false;
        // The size test protects first and last from an empty path and keeps a single vertex from
        // matching itself.
        if (rings && path.size() > 1 && path.first() == path.last())
            path.removeLast();
        parts->append(path);
    }
    return true;
}

// A GeoJSON geometry; null for one of no known type or with coordinates that do not read.
std::shared_ptr<GeometryImpl> infoJsonGeometry(
    const QJsonObject &json, const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    const QString type = json.value(QStringLiteral("type")).toString();
    const QJsonValue coordinates = json.value(QStringLiteral("coordinates"));
    if (type == QLatin1String("Point")) {
        GeometryModel::Path path;
        // A point's coordinates are one bare position. Wrapped in an array they pass the same
        // checks, and success means exactly one vertex.
        if (!infoJsonPath(QJsonArray { coordinates }, &path))
            return nullptr;
        return GeometryImpl::create(GeometryModel::point(path.first()), reference);
    }
    if (type == QLatin1String("MultiPoint") || type == QLatin1String("LineString")) {
        GeometryModel::Path path;
        if (!infoJsonPath(coordinates, &path))
            return nullptr;
        return GeometryImpl::create(type == QLatin1String("MultiPoint")
                ? GeometryModel::multipoint(path, false, false)
                : GeometryModel::polyline({ path }, false, false),
            reference);
    }
    QVector<GeometryModel::Path> parts;
    if (type == QLatin1String("MultiLineString") || type == QLatin1String("Polygon")) {
        const bool rings = type == QLatin1String("Polygon");
        if (!infoJsonParts(coordinates, rings, &parts))
            return nullptr;
        return GeometryImpl::create(rings ? GeometryModel::polygon(parts, false, false)
                                          : GeometryModel::polyline(parts, false, false),
            reference);
    }
    if (type == QLatin1String("MultiPolygon") && coordinates.isArray()) {
        // The rings of all polygons go into one list, as the result is a single polygon geometry
        // with many rings.
        for (const QJsonValue &polygon : coordinates.toArray()) {
            if (!infoJsonParts(polygon, true, &parts))
                return nullptr;
        }
        return GeometryImpl::create(GeometryModel::polygon(parts, false, false), reference);
    }
    return nullptr;
}

bool infoReadJson(const QByteArray &answer, const std::shared_ptr<SpatialReferenceImpl> &reference,
    QVector<WmsFeatureInfoEntry> *entries, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("the answer is no JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    QJsonArray features;
    // A lone feature is treated as a collection of one, so the loop below serves both.
    if (root.value(QStringLiteral("type")).toString() == QLatin1String("Feature"))
        features.append(root);
    else if (root.value(QStringLiteral("features")).isArray())
        features = root.value(QStringLiteral("features")).toArray();
    else {
        *error = QStringLiteral("the answer is no GeoJSON feature collection");
        return false;
    }
    // Reaching the maximum ends the loop without an error, as in the XML reader.
    for (int i = 0; i < features.size() && entries->size() < WmsFeatureInfo::MaximumEntries; ++i) {
        const QJsonObject feature = features.at(i).toObject();
        const QJsonValue properties = feature.value(QStringLiteral("properties"));
        // GeoJSON allows null properties; they give an entry without attributes.
        if (!properties.isObject() && !properties.isNull() && !properties.isUndefined()) {
            *error = QStringLiteral("feature %1 of the answer has properties that are no object").arg(i + 1);
            return false;
        }
        WmsFeatureInfoEntry entry;
        entry.attributes = MapServiceIdentifyAnswer::attributes(properties.toObject());
        entry.layerName = feature.value(QStringLiteral("layerName")).toString();
        const QString id = feature.value(QStringLiteral("id")).toString();
        // Falls back on ids that carry the layer's name: "roads.12" gives "roads". The last dot
        // counts, so "town.roads.12" gives "town.roads".
        if (entry.layerName.isEmpty() && id.contains(QLatin1Char('.')))
            entry.layerName = id.left(id.lastIndexOf(QLatin1Char('.')));
        const QJsonValue shape = feature.value(QStringLiteral("geometry"));
        // A null or missing geometry is accepted and leaves the entry without one; one that is
        // present must read. Messages count features from 1.
        if (shape.isObject()) {
            entry.geometry = infoJsonGeometry(shape.toObject(), reference);
            if (!entry.geometry) {
                *error
                    = QStringLiteral("feature %1 of the answer has a geometry that does not read").arg(i + 1);
                return false;
            }
        } else if (!shape.isNull() && !shape.isUndefined()) {
            *error = QStringLiteral("feature %1 of the answer has a geometry that does not read").arg(i + 1);
            return false;
        }
        entries->append(entry);
    }
    return true;
}

} // namespace

// Parameters after a semicolon and letter case are ignored: "Application/JSON; charset=utf-8"
// counts as Json. JSON and GML are matched anywhere in the type, so "application/geo+json" and
// "application/vnd.ogc.gml" are recognised too.
WmsFeatureInfo::Kind WmsFeatureInfo::kindOf(const QString &format)
{
    const QString type = format.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type.contains(QLatin1String("json")))
        return Kind::Json;
    if (type.contains(QLatin1String("gml")) || type == QLatin1String("text/xml")
        || type == QLatin1String("application/xml"))
        return Kind::Gml;
    if (type == QLatin1String("text/plain"))
        return Kind::Text;
    if (type == QLatin1String("text/html"))
        return Kind::Html;
    return Kind::Unknown;
}

QString WmsFeatureInfo::chooseFormat(const QStringList &offered)
{
    // The outer loop runs over the kinds, so this order beats the service's: "text/html" offered
    // before "application/json" still gives the JSON. Within one kind the first offered wins,
    // returned exactly as spelled; with no known kind the result is null.
    for (Kind wanted : { Kind::Json, Kind::Gml, Kind::Text, Kind::Html }) {
        for (const QString &format : offered) {
            if (kindOf(format) == wanted)
                return format;
        }
    }
    return QString();
}

bool WmsFeatureInfo::read(const QByteArray &answer, const QString &format,
    const std::shared_ptr<SpatialReferenceImpl> &reference, QVector<WmsFeatureInfoEntry> *entries,
    QString *error)
{
    entries->clear();
    const Kind kind = kindOf(format);
    // Looks at no more than the first 512 bytes, without leading blanks, so a long answer is not
    // searched to its end.
    const QByteArray start = answer.left(512).trimmed();
    // A WMS answers a failed request with an exception document, whatever format was asked.
    if (kind != Kind::Gml && start.startsWith('<') && start.contains("ServiceException"))
        return infoReadGml(answer, reference, entries, error);
    switch (kind) {
    case Kind::Json:
        return infoReadJson(answer, reference, entries, error);
    case Kind::Gml:
        return infoReadGml(answer, reference, entries, error);
    case Kind::Text:
    case Kind::Html: {
        const QString text = QString::fromUtf8(answer);
        // A blank answer means that nothing was found there: success without entries. Any other
        // text is kept whole and untrimmed as one "content" attribute.
        if (!text.trimmed().isEmpty()) {
            WmsFeatureInfoEntry entry;
            entry.attributes.append({ QStringLiteral("content"), text });
            entries->append(entry);
        }
        return true;
    }
    case Kind::Unknown:
        // Leaves the switch for the error below; the other kinds have returned by then.
        break;
    }
    *error = QStringLiteral("the format %1 is not read by this core").arg(format);
    return false;
}

} // namespace QGVImpl
