/*
 * Wraps a geometry model and its spatial reference in an object of the matching class, and
 * converts both to and from JSON. Reading goes from the type name through readModel() to create(),
 * and what remains of the JSON object is kept so that toJson() can write it back. The constructor
 * works out the x and y box in one pass, so later box tests need no walk over the vertices. The
 * GEOS cache is the one field that changes after that, and it is published atomically because
 * several threads may ask for it at once.
 */
#include "GeometryImpl.h"

#include "ChunkArena.h"
#include "EnvelopeImpl.h"
#include "GeosConversion.h"
#include "MultipointImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;

namespace {

// This array and s_types run in parallel: an entry at one index names the type at the same index
// in the other. A new kind must be added to both at the same place, and the loops below that count
// to 5 must grow with them.
const char *const s_typeNames[] = { "point", "envelope", "multipoint", "polyline", "polygon" };
const GeometryType s_types[] = { GeometryType::GeometryTypePoint, GeometryType::GeometryTypeEnvelope,
    GeometryType::GeometryTypeMultipoint, GeometryType::GeometryTypePolyline,
    GeometryType::GeometryTypePolygon };
// The lower corner comes first, then the upper, each in the order x, y, z, m. readModel() splits
// the list at index 4, and toJson() takes indexes 2 and 6 for z and 3 and 7 for m, so the order
// must stay.
const char *const s_envelopeNames[] = { "xMin", "yMin", "zMin", "mMin", "xMax", "yMax", "zMax", "mMax" };

QString typeName(GeometryType type)
{
    for (int i = 0; i < 5; ++i) {
        if (s_types[i] == type)
            return QLatin1String(s_typeNames[i]);
    }
    return QString();
}

// A value that is not a string reads as empty text, which matches no name and so gives the unknown
// type.
GeometryType typeFromName(const QJsonValue &value)
{
    for (int i = 0; i < 5; ++i) {
        if (value.toString() == QLatin1String(s_typeNames[i]))
            return s_types[i];
    }
    return GeometryType::GeometryTypeUnknown;
}

QJsonValue number(double value)
{
    // JSON has no NaN, so a missing ordinate is written as null, which readOrdinate() turns back
    // into NaN.
    return qIsNaN(value) ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// A finite number, or NaN for null or a missing member; false for any other value. JSON has no infinity,
// so a number too large for a double cannot be written back and is not read either.
bool readOrdinate(const QJsonValue &value, double *ordinate)
{
    if (value.isDouble()) {
        *ordinate = value.toDouble();
        return qIsFinite(*ordinate);
    }
    *ordinate = qQNaN();
    return value.isNull() || value.isUndefined();
}

// [x, y] then z with hasZ, then m with hasM. x and y must be numbers.
bool readPosition(const QJsonValue &value, bool hasZ, bool hasM, Vertex *vertex)
{
    if (!value.isArray())
        return false;
    const QJsonArray position = value.toArray();
    if (position.size() < 2 || !position.at(0).isDouble() || !position.at(1).isDouble())
        return false;
    vertex->x = position.at(0).toDouble();
    vertex->y = position.at(1).toDouble();
    if (!qIsFinite(vertex->x) || !qIsFinite(vertex->y))
        return false;
    int next = 2;
    // Reading past the end of a QJsonArray gives an undefined value, so a short position is
    // accepted with NaN for what is missing: with both flags, [1, 2, 5] gives z 5 and m NaN. The
    // index moves on only when z is read, so m is at index 3 with z and at index 2 without.
    if (hasZ && !readOrdinate(position.at(next++), &vertex->z))
        return false;
    if (hasM && !readOrdinate(position.at(next), &vertex->m))
        return false;
    return true;
}

// Stops at the first bad position, leaving those before it in the path, so the path is of use only
// when this returns true. An empty array is a valid empty path.
bool readPath(const QJsonValue &value, bool hasZ, bool hasM, GeometryModel::Path *path)
{
    if (!value.isArray())
        return false;
    const QJsonArray positions = value.toArray();
    for (const QJsonValue &position : positions) {
        Vertex vertex;
        if (!readPosition(position, hasZ, hasM, &vertex))
            return false;
        path->append(vertex);
    }
    return true;
}

QJsonArray writePath(const GeometryModel::Path &path, bool hasZ, bool hasM)
{
    QJsonArray positions;
    for (const Vertex &vertex : path) {
        // A NaN z is written as null rather than left out, so that m stays at index 3, where
        // readPosition() looks for it.
        QJsonArray position { number(vertex.x), number(vertex.y) };
        if (hasZ)
            position.append(number(vertex.z));
        if (hasM)
            position.append(number(vertex.m));
        positions.append(position);
    }
    return positions;
}

// The model is assigned only on success. The two flags matter just to the kinds made of positions;
// a point or an envelope has z or m according to the ordinates it holds.
bool readModel(GeometryType type, const QJsonObject &object, bool hasZ, bool hasM, GeometryModel *model)
{
    switch (type) {
    case GeometryType::GeometryTypePoint: {
        Vertex vertex;
        // A missing or null x or y is accepted and becomes NaN, which makes an empty point rather
        // than an error.
        if (!readOrdinate(object.value(QLatin1String("x")), &vertex.x)
            || !readOrdinate(object.value(QLatin1String("y")), &vertex.y)
            || !readOrdinate(object.value(QLatin1String("z")), &vertex.z)
            || !readOrdinate(object.value(QLatin1String("m")), &vertex.m))
            return false;
        *model = GeometryModel::point(vertex);
        return true;
    }
    case GeometryType::GeometryTypeEnvelope: {
        double bounds[8];
        // Bounds given the wrong way round are put in order by GeometryModel::envelope(): xMin 5
        // with xMax 2 becomes 2 to 5.
        for (int i = 0; i < 8; ++i) {
            if (!readOrdinate(object.value(QLatin1String(s_envelopeNames[i])), &bounds[i]))
                return false;
        }
        *model = GeometryModel::envelope(
            { bounds[0], bounds[1], bounds[2], bounds[3] }, { bounds[4], bounds[5], bounds[6], bounds[7] });
        return true;
    }
    case GeometryType::GeometryTypeMultipoint: {
        GeometryModel::Path points;
        const QJsonValue value = object.value(QLatin1String("points"));
        // Without the member the multipoint is empty, but a member that is null is refused, since
        // it is not an array.
        if (!value.isUndefined() && !readPath(value, hasZ, hasM, &points))
            return false;
        *model = GeometryModel::multipoint(points, hasZ, hasM);
        return true;
    }
    case GeometryType::GeometryTypePolyline:
    case GeometryType::GeometryTypePolygon: {
        QVector<GeometryModel::Path> parts;
        const QJsonValue value = object.value(QLatin1String("parts"));
        if (!value.isUndefined()) {
            if (!value.isArray())
                return false;
            const QJsonArray array = value.toArray();
            for (const QJsonValue &partValue : array) {
                GeometryModel::Path part;
                if (!readPath(partValue, hasZ, hasM, &part))
                    return false;
                parts.append(part);
            }
        }
        *model = type == GeometryType::GeometryTypePolyline ? GeometryModel::polyline(parts, hasZ, hasM)
                                                            : GeometryModel::polygon(parts, hasZ, hasM);
        return true;
    }
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return false;
}

// Lists the members that fromJson() takes out before it keeps the rest as unknown. Only those of
// the given kind count, so "points" on a polygon stays unknown and is written back. A member newly
// read by readModel() must be added here too, or its old value would also be kept as unknown.
QStringList knownMembers(GeometryType type)
{
    QStringList members { QStringLiteral("type"), QStringLiteral("spatialReference"), QStringLiteral("hasZ"),
        QStringLiteral("hasM") };
    switch (type) {
    case GeometryType::GeometryTypePoint:
        members << QStringLiteral("x") << QStringLiteral("y") << QStringLiteral("z") << QStringLiteral("m");
        break;
    case GeometryType::GeometryTypeEnvelope:
        for (const char *name : s_envelopeNames)
            members << QLatin1String(name);
        break;
    case GeometryType::GeometryTypeMultipoint:
        members << QStringLiteral("points");
        break;
    case GeometryType::GeometryTypePolyline:
    case GeometryType::GeometryTypePolygon:
        members << QStringLiteral("parts");
        break;
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return members;
}

} // namespace

GeometryImpl::GeometryImpl() = default;

GeometryImpl::GeometryImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : m_model(model)
    , m_spatialReference(spatialReference)
{
    const auto grow = [this](const Vertex &vertex) {
        if (!vertex.hasXY())
            return;
        // The first vertex sets both corners, so the initial zeros never enter the box. Vertices
        // (10, 5) and (20, 2) give 10, 2, 20, 5; without this step the box would start at 0, 0.
        if (!m_hasBox) {
            m_box[0] = m_box[2] = vertex.x;
            m_box[1] = m_box[3] = vertex.y;
            m_hasBox = true;
            return;
        }
        m_box[0] = qMin(m_box[0], vertex.x);
        m_box[1] = qMin(m_box[1], vertex.y);
        m_box[2] = qMax(m_box[2], vertex.x);
        m_box[3] = qMax(m_box[3], vertex.y);
    };
    // A point's parts are not made for this.
    if (m_model.type() == GeometryType::GeometryTypePoint) {
        grow(m_model.firstVertex());
        return;
    }
    for (const GeometryModel::Path &part : m_model.parts()) {
        for (const Vertex &vertex : part)
            grow(vertex);
    }
}

// The outputs are written even when the result is false, and are then zeros that mean nothing, so
// the result must be checked. None of the pointers may be null.
bool GeometryImpl::xyBox(double *xMin, double *yMin, double *xMax, double *yMax) const
{
    *xMin = m_box[0];
    *yMin = m_box[1];
    *xMax = m_box[2];
    *yMax = m_box[3];
    return m_hasBox;
}

GeometryImpl::~GeometryImpl()
{
    // The cache belongs to this geometry, so a reference from geosCache() must not outlive it.
    delete m_geosCache.load();
}

// Makes the cache on first use without a lock. The acquire load pairs with the exchange that
// publishes the pointer, so a thread that sees the pointer also sees the finished object.
GeosCache &GeometryImpl::geosCache() const
{
    GeosCache *cache = m_geosCache.load(std::memory_order_acquire);
    if (cache)
        return *cache;
    auto made = std::make_unique<GeosCache>();
    // Two threads may both get here with a cache of their own. The one whose exchange succeeds
    // gives up ownership to the geometry; for the other, the failed exchange loads the winner's
    // pointer into cache and its own object is deleted on return. Both therefore return the same
    // cache.
    if (m_geosCache.compare_exchange_strong(cache, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *cache;
}

std::shared_ptr<GeometryImpl> GeometryImpl::create(const GeometryModel &model,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, ChunkArena *arena)
{
    switch (model.type()) {
    case GeometryType::GeometryTypePoint:
        // Only GeometryModel::point makes a point model, so it is the one the vertex would give.
        return makeSharedIn<PointImpl>(arena, model, spatialReference);
    case GeometryType::GeometryTypeEnvelope:
        return makeSharedIn<EnvelopeImpl>(arena, model, spatialReference);
    case GeometryType::GeometryTypeMultipoint:
        return makeSharedIn<MultipointImpl>(arena, model, spatialReference);
    case GeometryType::GeometryTypePolyline:
        return makeSharedIn<PolylineImpl>(arena, model, spatialReference);
    case GeometryType::GeometryTypePolygon:
        return makeSharedIn<PolygonImpl>(arena, model, spatialReference);
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return nullptr;
}

std::shared_ptr<GeometryImpl> GeometryImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    const GeometryType type = typeFromName(object.value(QLatin1String("type")));
    if (type == GeometryType::GeometryTypeUnknown)
        return nullptr;
    // A flag that is missing or not a boolean reads as false. A third number in a position is then
    // ignored, or taken as m when only hasM is set.
    const bool hasZ = object.value(QLatin1String("hasZ")).toBool(false);
    const bool hasM = object.value(QLatin1String("hasM")).toBool(false);
    GeometryModel model;
    if (!readModel(type, object, hasZ, hasM, &model))
        return nullptr;

    // A spatial reference the core cannot read is left as an unknown member.
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    const QJsonValue srValue = object.value(QLatin1String("spatialReference"));
    if (srValue.isObject())
        spatialReference = SpatialReferenceImpl::fromJson(
            QString::fromUtf8(QJsonDocument(srValue.toObject()).toJson(QJsonDocument::Compact)));

    // readModel() succeeded, so the model has one of the five kinds and create() does not return
    // null here.
    std::shared_ptr<GeometryImpl> geometry = create(model, spatialReference);
    const QStringList members = knownMembers(type);
    for (const QString &member : members) {
        // Known members go, with one exception: a "spatialReference" that is present and not null
        // but could not be read stays, so that toJson() writes it back unchanged.
        if (member != QLatin1String("spatialReference") || spatialReference || srValue.isUndefined()
            || srValue.isNull())
            object.remove(member);
    }
    // Set before the geometry is handed out, while nobody else can read it.
    geometry->m_unknownJson = object;
    return geometry;
}

Qelvo::TerrikRuntime::GeometryType GeometryImpl::geometryType() const
{
    return m_model.type();
}

std::shared_ptr<EnvelopeImpl> GeometryImpl::extent() const
{
    Vertex lower;
    Vertex upper;
    // Both tests are needed. An envelope with x and y in just one corner is empty although
    // bounds() finds a box, and a polyline whose vertices all lack x or y is not empty although
    // bounds() finds none.
    if (m_model.isEmpty() || !m_model.bounds(&lower, &upper))
        return nullptr;
    return std::make_shared<EnvelopeImpl>(GeometryModel::envelope(lower, upper), m_spatialReference);
}

// Unknown JSON members take no part: two geometries that differ only in those are equal.
bool GeometryImpl::operator==(const std::shared_ptr<GeometryImpl> &other) const
{
    return other && m_model == other->m_model
        && SpatialReferenceImpl::equal(m_spatialReference, other->m_spatialReference);
}

// The tolerance applies to the ordinates alone; the spatial references must be equal as in
// operator==.
bool GeometryImpl::equalsWithTolerance(const std::shared_ptr<GeometryImpl> &other, double tolerance) const
{
    return other && m_model.equalsWithTolerance(other->m_model, tolerance)
        && SpatialReferenceImpl::equal(m_spatialReference, other->m_spatialReference);
}

QString GeometryImpl::toJson() const
{
    const GeometryType type = m_model.type();
    if (type == GeometryType::GeometryTypeUnknown)
        return QString();
    // Starting from the unknown members and inserting the known ones over them means that a known
    // value wins when both have the same name.
    QJsonObject object = m_unknownJson;
    object.insert(QLatin1String("type"), typeName(type));
    if (m_spatialReference && !m_spatialReference->isEmpty())
        object.insert(QLatin1String("spatialReference"), m_spatialReference->toJsonObject());
    const bool hasZ = m_model.hasZ();
    const bool hasM = m_model.hasM();
    if (hasZ)
        object.insert(QLatin1String("hasZ"), true);
    if (hasM)
        object.insert(QLatin1String("hasM"), true);

    switch (type) {
    case GeometryType::GeometryTypePoint: {
        const Vertex vertex = m_model.firstVertex();
        object.insert(QLatin1String("x"), number(vertex.x));
        object.insert(QLatin1String("y"), number(vertex.y));
        if (hasZ)
            object.insert(QLatin1String("z"), number(vertex.z));
        if (hasM)
            object.insert(QLatin1String("m"), number(vertex.m));
        break;
    }
    case GeometryType::GeometryTypeEnvelope: {
        // value() gives a default corner when the index is out of range, so no size check is
        // needed before the bounds are read.
        const GeometryModel::Path corners = m_model.parts().value(0);
        const Vertex lower = corners.value(0);
        const Vertex upper = corners.value(1);
        const double bounds[8] = { lower.x, lower.y, lower.z, lower.m, upper.x, upper.y, upper.z, upper.m };
        for (int i = 0; i < 8; ++i) {
            const bool isZ = i == 2 || i == 6;
            const bool isM = i == 3 || i == 7;
            // Bounds of z and m are left out when the envelope has none, while those of x and y
            // are written in any case, as null when NaN.
            if ((isZ && !hasZ) || (isM && !hasM))
                continue;
            object.insert(QLatin1String(s_envelopeNames[i]), number(bounds[i]));
        }
        break;
    }
    case GeometryType::GeometryTypeMultipoint:
        object.insert(QLatin1String("points"), writePath(m_model.parts().value(0), hasZ, hasM));
        break;
    case GeometryType::GeometryTypePolyline:
    case GeometryType::GeometryTypePolygon: {
        QJsonArray parts;
        for (const GeometryModel::Path &part : m_model.parts())
            parts.append(writePath(part, hasZ, hasM));
        object.insert(QLatin1String("parts"), parts);
        break;
    }
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject GeometryImpl::unknownJson() const
{
    return m_unknownJson;
}

QJsonObject GeometryImpl::unsupportedJson() const
{
    return QJsonObject();
}

} // namespace QGVImpl
