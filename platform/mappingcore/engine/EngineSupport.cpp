/*
 * Checks the arguments of geometry operations, carries geometries into GEOS and turns GEOS results
 * back into engine geometries. A failed argument check reports through the engine passed in, so
 * the caller can stop without a message of its own. Coordinates are tested against the size limit
 * before GEOS sees them, and fromGeos takes ownership of the raw result. A null geometry coming
 * back means failure or an empty answer; only the report tells them apart.
 */
#include "EngineSupport.h"

#include "GeometryEngineImpl.h"
#include "SpatialReferenceImpl.h"

#include <algorithm>
#include <vector>

namespace QGVImpl {

namespace EngineSupport {

using Qelvo::TerrikRuntime::GeometryType;

bool present(GeometryEngineImpl *engine, const void *argument, const char *name)
{
    if (argument)
        return true;
    engine->report(QStringLiteral("Argument %1 is null").arg(QLatin1String(name)));
    return false;
}

bool sameReference(GeometryEngineImpl *engine, const std::shared_ptr<SpatialReferenceImpl> &a,
    const std::shared_ptr<SpatialReferenceImpl> &b)
{
    // A null reference on either side matches everything, so past this test both pointers are set
    // and can be asked for their WKIDs.
    if (!a || !b || SpatialReferenceImpl::equal(a, b))
        return true;
    engine->report(QStringLiteral("The geometries have different spatial references (WKID %1 and %2)")
                       .arg(a->wkid())
                       .arg(b->wkid()));
    return false;
}

bool commonReference(GeometryEngineImpl *engine, const QList<Geometry> &geometries,
    std::shared_ptr<SpatialReferenceImpl> *common)
{
    // Starts null, which sameReference accepts, so null, A, null, A yields A. The output is
    // written only once the whole list agrees; a failure leaves it untouched.
    std::shared_ptr<SpatialReferenceImpl> found;
    for (const Geometry &geometry : geometries) {
        const auto reference = geometry->spatialReference();
        if (!sameReference(engine, found, reference))
            return false;
        if (!found)
            found = reference;
    }
    *common = found;
    return true;
}

bool boxesApart(const GeometryImpl &a, const GeometryImpl &b)
{
    double a0, a1, a2, a3, b0, b1, b2, b3;
    if (a.isEmpty() || b.isEmpty() || !a.xyBox(&a0, &a1, &a2, &a3) || !b.xyBox(&b0, &b1, &b2, &b3))
        return false;
    // Strict comparisons keep touching boxes together: one ending at x = 5 and one starting there
    // may still share a point.
    return a2 < b0 || b2 < a0 || a3 < b1 || b3 < a1;
}

bool usableDistance(GeometryEngineImpl *engine, double distance, const QString &name)
{
    if (qIsNaN(distance)) {
        engine->report(QStringLiteral("%1 is not a number").arg(name));
        return false;
    }
    if (!(qAbs(distance) < s_geosLimit)) {
        engine->report(QStringLiteral("%1 is too large for GEOS").arg(name));
        return false;
    }
    return true;
}

bool withinGeosLimit(GeometryEngineImpl *engine, const GeometryImpl &geometry)
{
    double box[4];
    if (geometry.xyBox(&box[0], &box[1], &box[2], &box[3])) {
        for (double value : box) {
            // The negated test also refuses a NaN bound, which a plain >= would let through. Only
            // x and y are checked, not z or m.
            if (!(qAbs(value) < s_geosLimit)) {
                engine->report(QStringLiteral("Coordinates of 1e150 and beyond are too large for GEOS"));
                return false;
            }
        }
    }
    return true;
}

namespace {

bool withinGeosLimit(const GeometryImpl &geometry)
{
    double box[4];
    if (!geometry.xyBox(&box[0], &box[1], &box[2], &box[3]))
        return true;
    return std::all_of(
        std::begin(box), std::end(box), [](double value) { return qAbs(value) < s_geosLimit; });
}

} // namespace

GeosGeometry toGeos(GeometryEngineImpl *engine, const GeometryImpl &geometry)
{
    if (!withinGeosLimit(engine, geometry))
        return nullptr;
    GeosGeometry converted = GeosConversion::toGeos(geometry.model());
    if (!converted)
        reportGeos(engine, "The geometry cannot be handed to GEOS");
    return converted;
}

GeosInput geosOf(GeometryEngineImpl *engine, const GeometryImpl &geometry)
{
    if (!withinGeosLimit(engine, geometry))
        return GeosInput();
    // The kept geometry is only borrowed: the returned GeosInput does not free it, so it must not
    // be used after the cache drops it.
    if (const GEOSGeometry *kept = geometry.geosCache().geometry(geometry.model()))
        return GeosInput(kept);
    // Another thread's, or one GEOS refuses: converted again, which reports the refusal.
    return GeosInput(toGeos(engine, geometry));
}

// Checks the limit silently, having no engine to report to; a caller that gets null and turns to
// geosOf has the same check repeated there with a report.
const GEOSPreparedGeometry *preparedOf(const GeometryImpl &geometry)
{
    return withinGeosLimit(geometry) ? geometry.geosCache().prepared(geometry.model()) : nullptr;
}

Geometry fromGeos(GeometryEngineImpl *engine, GEOSGeometry *result, int dimension, bool singlePoint,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    // Owned from the start so that the result is freed on every return, after the model has been
    // read from it.
    const GeosGeometry owned(result);
    if (!result) {
        reportGeos(engine, "GEOS failed");
        return nullptr;
    }
    const GeometryModel model = GeosConversion::fromGeos(result, dimension, singlePoint);
    return made(model, spatialReference);
}

Geometry made(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    return model.isEmpty() ? nullptr : GeometryImpl::create(model, spatialReference);
}

void reportGeos(GeometryEngineImpl *engine, const char *operation)
{
    const QString error = GeosContext::takeError();
    engine->report(error.isEmpty() ? QString::fromLatin1(operation) : QStringLiteral("GEOS: ") + error);
}

GeosGeometry collection(GeometryEngineImpl *engine, const QList<Geometry> &geometries)
{
    std::vector<GEOSGeometry *> members;
    for (const Geometry &geometry : geometries) {
        // Empty members add nothing, and GEOS 3.11's unions crash on some.
        if (geometry->isEmpty())
            continue;
        GeosGeometry member = toGeos(engine, *geometry);
        if (!member) {
            // The released members are held only by raw pointers, so they must be freed by hand;
            // toGeos has already reported the failure.
            for (GEOSGeometry *done : members)
                GeosDeleter()(done);
            return nullptr;
        }
        members.push_back(member.release());
    }
    // GEOS takes over the members, not the pointer array. If all inputs were empty, an empty
    // collection is asked for.
    return GeosGeometry(GEOSGeom_createCollection_r(
        GeosContext::current(), GEOS_GEOMETRYCOLLECTION, members.data(), unsigned(members.size())));
}

GeometryModel withParts(
    const GeometryModel &kind, const QVector<GeometryModel::Path> &parts, bool hasZ, bool hasM)
{
    // value() gives a default element for a missing part or vertex, so short input does not index
    // out of range. For points and envelopes hasZ and hasM are not used.
    switch (kind.type()) {
    case GeometryType::GeometryTypePoint:
        return GeometryModel::point(parts.value(0).value(0));
    case GeometryType::GeometryTypeEnvelope:
        return GeometryModel::envelope(parts.value(0).value(0), parts.value(0).value(1));
    case GeometryType::GeometryTypeMultipoint:
        return GeometryModel::multipoint(parts.value(0), hasZ, hasM);
    case GeometryType::GeometryTypePolyline:
        return GeometryModel::polyline(parts, hasZ, hasM);
    case GeometryType::GeometryTypePolygon:
        return GeometryModel::polygon(parts, hasZ, hasM);
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return GeometryModel();
}

GeometryModel polygonOfEnvelope(const GeometryModel &model)
{
    if (model.type() != GeometryType::GeometryTypeEnvelope)
        return model;
    if (model.isEmpty())
        return GeometryModel::polygon({}, model.hasZ(), model.hasM());
    const Vertex lo = model.parts().value(0).value(0);
    const Vertex hi = model.parts().value(0).value(1);
    // All four corners get the lower corner's z and m; the upper corner's are dropped.
    const double z = model.hasZ() ? lo.z : qQNaN();
    const double m = model.hasM() ? lo.m : qQNaN();
    // An envelope from (0, 0) to (4, 2) becomes (0, 0), (0, 2), (4, 2), (4, 0). The first vertex
    // is not repeated; segmentRuns adds it for callers that need closed rings.
    const GeometryModel::Path ring { { lo.x, lo.y, z, m }, { lo.x, hi.y, z, m }, { hi.x, hi.y, z, m },
        { hi.x, lo.y, z, m } };
    return GeometryModel::polygon({ ring }, model.hasZ(), model.hasM());
}

QVector<GeometryModel::Path> segmentRuns(const GeometryModel &model)
{
    const GeometryModel shape = polygonOfEnvelope(model);
    QVector<GeometryModel::Path> runs = shape.parts();
    if (shape.type() == GeometryType::GeometryTypePolygon) {
        for (GeometryModel::Path &run : runs) {
            // A ring of 4 vertices becomes a run of 5, giving 4 segments. A single vertex is left
            // alone, as closing it would make a zero-length segment.
            if (run.size() > 1)
                run.append(run.first());
        }
    }
    return runs;
}

} // namespace EngineSupport

} // namespace QGVImpl
