/*
 * Answers spatial questions about geometries in the plane: relations, overlays, buffers, measures,
 * nearest points, extents and projection. Most operations check their operands for null and for
 * matching spatial references, convert them to GEOS, run one GEOS function and turn the result
 * back into a geometry or a number. Pairwise relations and overlays share engineRelation and
 * engineOverlay, while nearest points and points along a line are computed straight from the
 * vertices. Projection uses PROJ operations cached per thread. Failures are sent out through the
 * errorOccurred signal, and the caller gets null, NaN, false or a shorter list.
 */
#include "GeometryEngineImpl.h"

#include "EngineSupport.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "ProjContext.h"
#include "ProximityResultImpl.h"
#include "SpatialReferenceImpl.h"

#include <QHash>
#include <QtMath>

#include <cmath>
#include <vector>

namespace QGVImpl {

using namespace EngineSupport;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

using GeosPredicate = char (*)(GEOSContextHandle_t, const GEOSGeometry *, const GEOSGeometry *);
using GeosOverlay = GEOSGeometry *(*)(GEOSContextHandle_t, const GEOSGeometry *, const GEOSGeometry *);

// Segments per quarter circle, so a full circle has 128. Each spans 2.8125 degrees, which leaves a
// buffer of distance 100 at most about 0.03 inside the true arc.
constexpr int s_bufferQuadrantSegments = 32;

bool isPoint(const Geometry &geometry)
{
    return geometry->geometryType() == GeometryType::GeometryTypePoint;
}

bool isArea(const Geometry &geometry)
{
    return geometry->dimension() == 2;
}

// A relation text of DE-9IM: nine characters from T, F, *, 0, 1, 2.
bool isRelationPattern(const QString &relation)
{
    if (relation.size() != 9)
        return false;
    for (const QChar c : relation) {
        // Lower-case t and f pass here because relate() upper-cases the text before GEOS sees it.
        if (!QStringLiteral("TF*012tf").contains(c))
            return false;
    }
    return true;
}

// A positive WKID takes precedence over the text. referenceKey() must choose in the same way, or a
// cached operation could be filed under a key that does not describe the CRS it was built from.
ProjObject crsOfReference(const SpatialReferenceImpl &reference)
{
    if (reference.wkid() > 0)
        return ProjContext::crsFromCode(reference.wkid());
    return ProjContext::crsFromWkt(reference.wkText());
}

QString referenceName(const SpatialReferenceImpl &reference)
{
    return reference.wkid() > 0 ? QStringLiteral("WKID %1").arg(reference.wkid())
                                : QStringLiteral("a spatial reference without WKID");
}

QString referenceKey(const SpatialReferenceImpl &reference)
{
    return reference.wkid() > 0 ? QString::number(reference.wkid()) : reference.wkText();
}

// PROJ's transformation between two spatial references, normalised to x/y order, or null with the
// reason. Finding one searches PROJ's database, so each thread keeps the ones it made (and the pairs
// that have none); PROJ objects belong to the thread's context.
std::shared_ptr<PJ> engineProjection(
    const SpatialReferenceImpl &from, const SpatialReferenceImpl &to, QString *failure)
{
    // The outcome of one search: either an operation with an empty failure text, or a null
    // operation with the reason. Failed pairs are kept too, so asking again repeats the message
    // without another search.
    struct Found
    {
        std::shared_ptr<PJ> operation;
        QString failure;
    };
    // The context first: thread-locals end in reverse order, so the kept operations end before it.
    PJ_CONTEXT *context = ProjContext::current();
    thread_local QHash<QString, Found> s_found;
    // The key is directional: from 4326 to 3857 gives "4326", a newline and "3857", and the way
    // back is an entry of its own.
    const QString key = referenceKey(from) + QLatin1Char('\n') + referenceKey(to);
    auto known = s_found.constFind(key);
    if (known != s_found.constEnd()) {
        *failure = known->failure;
        return known->operation;
    }
    Found found;
    const ProjObject source = crsOfReference(from);
    const ProjObject target = crsOfReference(to);
    if (!source || !target) {
        // Names the reference that failed: a missing source names from, otherwise it was the
        // target. If both are unknown, only from is named.
        found.failure = QStringLiteral("PROJ does not know %1").arg(referenceName(source ? to : from));
    } else {
        // A CRS may define its axes as latitude first, as EPSG:4326 does. Normalising returns a
        // second PJ that takes and gives x before y, which project() relies on; the intermediate
        // one is released at the end of this block.
        const ProjObject operation(
            proj_create_crs_to_crs_from_pj(context, source.get(), target.get(), nullptr, nullptr));
        if (PJ *normalized = operation ? proj_normalize_for_visualization(context, operation.get()) : nullptr)
            found.operation = std::shared_ptr<PJ>(normalized, ProjDeleter());
        else
            found.failure = QStringLiteral("PROJ has no transformation from %1 to %2")
                                .arg(referenceName(from), referenceName(to));
    }
    // A bounded memory: the pairs a program uses are few.
    if (s_found.size() >= 64)
        s_found.clear();
    // Emptying the table at 64 entries cannot invalidate an operation still in use, since callers
    // hold it through their own shared_ptr.
    s_found.insert(key, found);
    *failure = found.failure;
    return found.operation;
}

// The best candidate so far in nearestOnRuns(). The infinite distance lets the first vertex with
// coordinates win, and a part still at -1 tells the callers that nothing was found.
struct NearestOnPath
{
    Vertex at;
    double distance = qInf();
    int part = -1;
    int point = -1;
};

// Linear in all four values: t = 0.3 between x = 0 and x = 10 gives 3. A NaN z or m at either end
// makes that value NaN in the result and leaves x and y alone.
Vertex interpolated(const Vertex &a, const Vertex &b, double t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.m + (b.m - a.m) * t };
}

} // namespace

class GeometryEngineHolder
{
public:
    GeometryEngineImpl engine;
};

// Built on first access, with Qt guarding against two threads creating it at once.
Q_GLOBAL_STATIC(GeometryEngineHolder, s_geometryEngine)

GeometryEngineImpl::GeometryEngineImpl() = default;

GeometryEngineImpl::~GeometryEngineImpl() = default;

GeometryEngineImpl *GeometryEngineImpl::instance()
{
    return &s_geometryEngine()->engine;
}

// Callers learn the reason for a failure only from this signal; the return value just says that
// there is no answer.
void GeometryEngineImpl::report(const QString &message)
{
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

namespace {

// whenApart: the answer for geometries whose boxes do not meet, -1 to ask GEOS all the same.
bool engineRelation(GeometryEngineImpl *engine, const Geometry &geometry1, const Geometry &geometry2,
    GeosPredicate predicate, int whenApart = 0)
{
    // The null checks come first because the reference check dereferences both geometries.
    if (!present(engine, geometry1.get(), "geometry1") || !present(engine, geometry2.get(), "geometry2")
        || !sameReference(engine, geometry1->spatialReference(), geometry2->spatialReference()))
        return false;
    // Boxes that do not meet settle the answer without any conversion: with whenApart 0 an
    // intersects test returns false, with 1 a disjoint test returns true.
    if (whenApart >= 0 && boxesApart(*geometry1, *geometry2))
        return whenApart == 1;
    const GeosInput a = geosOf(engine, *geometry1);
    // The second operand is converted only if the first succeeded, so testing b alone covers both.
    const GeosInput b = a ? geosOf(engine, *geometry2) : GeosInput();
    if (!b)
        return false;
    // GEOS predicates return 0 or 1, and 2 when they fail. Starting at 2 means an answer has to be
    // given before it counts.
    char answer = 2;
    // Intersection tests against a kept prepared geometry skip building the whole relation.
    const bool intersectsTest = predicate == &GEOSIntersects_r || predicate == &GEOSDisjoint_r;
    // Intersection is symmetric, so preparing the first operand is enough. Without a prepared
    // geometry the plain predicate runs instead.
    if (const GEOSPreparedGeometry *prepared = intersectsTest ? preparedOf(*geometry1) : nullptr) {
        answer = GEOSPreparedIntersects_r(GeosContext::current(), prepared, b.get());
        // Disjoint is the negation of intersects, so 1 becomes 0 and 0 becomes 1. A 2 is left as
        // it is, to be reported below rather than turned into an answer.
        if (answer != 2 && predicate == &GEOSDisjoint_r)
            answer = answer == 1 ? 0 : 1;
    } else {
        answer = predicate(GeosContext::current(), a.get(), b.get());
    }
    if (answer == 2) {
        reportGeos(engine, "GEOS failed to relate the geometries");
        return false;
    }
    return answer == 1;
}

// Runs one GEOS overlay on two operands. The dimension and singlePoint arguments do not affect the
// overlay itself; they tell fromGeos what kind of geometry to make of its result.
Geometry engineOverlay(GeometryEngineImpl *engine, const Geometry &geometry1, const Geometry &geometry2,
    GeosOverlay overlay, int dimension, bool singlePoint)
{
    if (!present(engine, geometry1.get(), "geometry1") || !present(engine, geometry2.get(), "geometry2")
        || !sameReference(engine, geometry1->spatialReference(), geometry2->spatialReference()))
        return nullptr;
    // Only an intersection is known to be empty when the boxes are apart; a union or a difference
    // still has something to return. The null here is an answer, so nothing is reported.
    if (overlay == &GEOSIntersection_r && boxesApart(*geometry1, *geometry2))
        return nullptr;
    // Either operand may be the one that carries the reference, so the second one's is used when
    // the first has none.
    const auto reference
        = geometry1->spatialReference() ? geometry1->spatialReference() : geometry2->spatialReference();
    // Empty operands never reach GEOS's overlays (3.11 crashes on some, a point union for one): what is
    // left is the other operand, or nothing.
    if (geometry1->isEmpty() || geometry2->isEmpty()) {
        // For A and an empty B, union, difference and symmetric difference keep A. For an empty A
        // and B, union and symmetric difference keep B but difference keeps nothing. Intersection
        // keeps nothing in either case.
        const bool keepFirst = !geometry1->isEmpty() && overlay != &GEOSIntersection_r;
        const bool keepSecond
            = !geometry2->isEmpty() && (overlay == &GEOSUnion_r || overlay == &GEOSSymDifference_r);
        if (!keepFirst && !keepSecond)
            return nullptr;
        const GeosGeometry kept = toGeos(engine, keepFirst ? *geometry1 : *geometry2);
        if (!kept)
            return nullptr;
        // The unary union treats the remaining operand as an overlay would, merging overlapping
        // parts, so the result does not depend on whether the other side was empty.
        return fromGeos(
            engine, GEOSUnaryUnion_r(GeosContext::current(), kept.get()), dimension, singlePoint, reference);
    }
    // Converted afresh rather than kept (as relations keep them): overlays gain little from it, and kept
    // operands among the many results an overlay loop frees made later large results slower to build.
    const GeosInput a(toGeos(engine, *geometry1));
    const GeosInput b = a ? GeosInput(toGeos(engine, *geometry2)) : GeosInput();
    if (!b)
        return nullptr;
    return fromGeos(
        engine, overlay(GeosContext::current(), a.get(), b.get()), dimension, singlePoint, reference);
}

} // namespace

bool GeometryEngineImpl::equals(const Geometry &geometry1, const Geometry &geometry2)
{
    // Equality is topological: two rings that cover the same points are equal even if they start
    // at different vertices or run in opposite directions.
    return engineRelation(this, geometry1, geometry2, &GEOSEquals_r);
}

bool GeometryEngineImpl::contains(const Geometry &geometry1, const Geometry &geometry2)
{
    // Needs the interiors to meet, so a polygon does not contain a point that lies on its
    // boundary.
    return engineRelation(this, geometry1, geometry2, &GEOSContains_r);
}

bool GeometryEngineImpl::crosses(const Geometry &geometry1, const Geometry &geometry2)
{
    return engineRelation(this, geometry1, geometry2, &GEOSCrosses_r);
}

bool GeometryEngineImpl::disjoint(const Geometry &geometry1, const Geometry &geometry2)
{
    // The 1 makes apart boxes answer true; the other named relations keep the default 0, as none
    // of them can hold between geometries whose boxes do not meet.
    return engineRelation(this, geometry1, geometry2, &GEOSDisjoint_r, 1);
}

bool GeometryEngineImpl::intersects(const Geometry &geometry1, const Geometry &geometry2)
{
    return engineRelation(this, geometry1, geometry2, &GEOSIntersects_r);
}

bool GeometryEngineImpl::overlaps(const Geometry &geometry1, const Geometry &geometry2)
{
    return engineRelation(this, geometry1, geometry2, &GEOSOverlaps_r);
}

bool GeometryEngineImpl::touches(const Geometry &geometry1, const Geometry &geometry2)
{
    return engineRelation(this, geometry1, geometry2, &GEOSTouches_r);
}

bool GeometryEngineImpl::within(const Geometry &geometry1, const Geometry &geometry2)
{
    // The mirror of contains(): within(a, b) equals contains(b, a).
    return engineRelation(this, geometry1, geometry2, &GEOSWithin_r);
}

bool GeometryEngineImpl::relate(const Geometry &geometry1, const Geometry &geometry2, const QString &relation)
{
    if (!isRelationPattern(relation)) {
        report(QStringLiteral(
            "The relation \"%1\" is no DE-9IM pattern of nine characters from T, F, *, 0, 1 and 2")
                   .arg(relation));
        return false;
    }
    const QByteArray pattern = relation.toUpper().toLatin1();
    // A GeosPredicate is a plain function pointer, so the lambda below cannot capture the pattern
    // and reads it from here. One copy per thread keeps simultaneous calls from replacing each
    // other's pattern.
    static thread_local QByteArray s_pattern;
    s_pattern = pattern;
    // The -1 switches the box shortcut off, because a pattern can hold for geometries that are
    // apart: FF*FF**** describes exactly that case.
    return engineRelation(
        this, geometry1, geometry2,
        [](GEOSContextHandle_t h, const GEOSGeometry *a, const GEOSGeometry *b) {
            return GEOSRelatePattern_r(h, a, b, s_pattern.constData());
        },
        -1);
}

Geometry GeometryEngineImpl::unionOf(const Geometry &geometry1, const Geometry &geometry2)
{
    // Null operands are only guarded against here; engineOverlay reports them before the -1 is
    // used. Otherwise the higher dimension is asked for, so a line (1) and a polygon (2) give 2.
    const int dimension = geometry1 && geometry2 ? qMax(geometry1->dimension(), geometry2->dimension()) : -1;
    const bool single = geometry1 && geometry2 && isPoint(geometry1) && isPoint(geometry2);
    return engineOverlay(this, geometry1, geometry2, &GEOSUnion_r, dimension, single);
}

Geometry GeometryEngineImpl::unionOf(const GeometryList &geometries)
{
    if (geometries.isEmpty()) {
        report(QStringLiteral("The list of geometries is empty"));
        return nullptr;
    }
    std::shared_ptr<SpatialReferenceImpl> reference;
    if (!commonReference(this, geometries, &reference))
        return nullptr;
    // The result takes the highest dimension in the list: points, lines and one polygon ask for 2.
    int dimension = -1;
    for (const Geometry &geometry : geometries)
        dimension = qMax(dimension, geometry->dimension());
    const GeosGeometry all = collection(this, geometries);
    if (!all)
        return nullptr;
    // One unary union over the whole collection replaces a chain of pairwise unions and their
    // intermediate results.
    return fromGeos(this, GEOSUnaryUnion_r(GeosContext::current(), all.get()), dimension, false, reference);
}

Geometry GeometryEngineImpl::intersection(const Geometry &geometry1, const Geometry &geometry2)
{
    // An intersection cannot have a higher dimension than its lower operand, so a line with a
    // polygon asks for 1. Use intersections() to get the shared parts of each dimension
    // separately.
    const int dimension = geometry1 && geometry2 ? qMin(geometry1->dimension(), geometry2->dimension()) : -1;
    const bool single = geometry1 && geometry2 && (isPoint(geometry1) || isPoint(geometry2));
    return engineOverlay(this, geometry1, geometry2, &GEOSIntersection_r, dimension, single);
}

// Computes the intersection once and then splits it by dimension, so the list holds at most one
// geometry each for points, lines and areas, in that order.
GeometryEngineImpl::GeometryList GeometryEngineImpl::intersections(
    const Geometry &geometry1, const Geometry &geometry2)
{
    GeometryList results;
    if (!present(this, geometry1.get(), "geometry1") || !present(this, geometry2.get(), "geometry2")
        || !sameReference(this, geometry1->spatialReference(), geometry2->spatialReference()))
        return results;
    const GeosGeometry a = toGeos(this, *geometry1);
    const GeosGeometry b = a ? toGeos(this, *geometry2) : nullptr;
    if (!b)
        return results;
    const GeosGeometry shared(GEOSIntersection_r(GeosContext::current(), a.get(), b.get()));
    if (!shared) {
        reportGeos(this, "GEOS failed to intersect the geometries");
        return results;
    }
    const auto reference
        = geometry1->spatialReference() ? geometry1->spatialReference() : geometry2->spatialReference();
    // A bit mask with bit n set for dimension n: 5 (binary 101) means points and areas but no
    // lines, and gives two results. From here on this local hides the helper of the same name.
    const int present = GeosConversion::dimensions(shared.get());
    for (int dimension = 0; dimension <= 2; ++dimension) {
        if (!(present & (1 << dimension)))
            continue;
        const GeometryModel model = GeosConversion::fromGeos(shared.get(), dimension, false);
        if (!model.isEmpty())
            results.append(made(model, reference));
    }
    return results;
}

Geometry GeometryEngineImpl::difference(const Geometry &geometry1, const Geometry &geometry2)
{
    // Taking something away leaves the dimension of the first operand, whatever the second is; a
    // point stays a single point or vanishes.
    const int dimension = geometry1 ? geometry1->dimension() : -1;
    const bool single = geometry1 && isPoint(geometry1);
    return engineOverlay(this, geometry1, geometry2, &GEOSDifference_r, dimension, single);
}

Geometry GeometryEngineImpl::symmetricDifference(const Geometry &geometry1, const Geometry &geometry2)
{
    const int dimension = geometry1 && geometry2 ? qMax(geometry1->dimension(), geometry2->dimension()) : -1;
    return engineOverlay(this, geometry1, geometry2, &GEOSSymDifference_r, dimension, false);
}

Geometry GeometryEngineImpl::clip(const Geometry &geometry, const std::shared_ptr<EnvelopeImpl> &envelope)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, envelope.get(), "envelope")
        || !sameReference(this, geometry->spatialReference(), envelope->spatialReference()))
        return nullptr;
    // Nothing lies inside an empty envelope, so the null is an answer and is not reported.
    if (envelope->isEmpty())
        return nullptr;
    // The envelope goes to GEOS as four numbers: the same limit as for coordinates.
    const GeosGeometry bounds = toGeos(this, *envelope);
    // The converted envelope serves only as a check; the clip below takes its four numbers
    // directly.
    const GeosGeometry g = bounds ? toGeos(this, *geometry) : nullptr;
    if (!g)
        return nullptr;
    const auto reference
        = geometry->spatialReference() ? geometry->spatialReference() : envelope->spatialReference();
    return fromGeos(this,
        GEOSClipByRect_r(GeosContext::current(), g.get(), envelope->xMin(), envelope->yMin(),
            envelope->xMax(), envelope->yMax()),
        geometry->dimension(), isPoint(geometry), reference);
}

Geometry GeometryEngineImpl::boundary(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    const GeosGeometry g = toGeos(this, *geometry);
    if (!g)
        return nullptr;
    // The dimension is left open with -1 because it depends on the input: the boundary of a
    // polygon is made of lines, that of an open line is its two end points.
    return fromGeos(
        this, GEOSBoundary_r(GeosContext::current(), g.get()), -1, false, geometry->spatialReference());
}

Geometry GeometryEngineImpl::convexHull(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    const GeosGeometry g = toGeos(this, *geometry);
    if (!g)
        return nullptr;
    // The dimension is open here as well: the hull of one point is a point, that of points on one
    // straight line is a line, and otherwise it is a polygon.
    return fromGeos(
        this, GEOSConvexHull_r(GeosContext::current(), g.get()), -1, true, geometry->spatialReference());
}

// With unionResult the list holds one hull around everything, otherwise one hull for each
// geometry. A geometry whose hull fails is left out, so positions in the result need not match
// those in the input.
GeometryEngineImpl::GeometryList GeometryEngineImpl::convexHull(
    const GeometryList &geometries, bool unionResult)
{
    GeometryList hulls;
    if (geometries.isEmpty()) {
        report(QStringLiteral("The list of geometries is empty"));
        return hulls;
    }
    std::shared_ptr<SpatialReferenceImpl> reference;
    if (!commonReference(this, geometries, &reference))
        return hulls;
    if (unionResult) {
        const GeosGeometry all = collection(this, geometries);
        if (all) {
            if (Geometry hull
                = fromGeos(this, GEOSConvexHull_r(GeosContext::current(), all.get()), -1, true, reference))
                hulls.append(hull);
        }
        return hulls;
    }
    for (const Geometry &geometry : geometries) {
        if (Geometry hull = convexHull(geometry))
            hulls.append(hull);
    }
    return hulls;
}

namespace {

GEOSGeometry *engineBuffer(const GEOSGeometry *geometry, double distance)
{
    return GEOSBuffer_r(GeosContext::current(), geometry, distance, s_bufferQuadrantSegments);
}

// A null stays null, and a geometry of another type becomes null through the dynamic cast.
std::shared_ptr<PolygonImpl> asPolygon(const Geometry &geometry)
{
    return std::dynamic_pointer_cast<PolygonImpl>(geometry);
}

} // namespace

std::shared_ptr<PolygonImpl> GeometryEngineImpl::buffer(const Geometry &geometry, double distance)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    if (!usableDistance(this, distance, QStringLiteral("Argument distance")))
        return nullptr;
    // Converted afresh, as the overlays' operands.
    const GeosInput g(toGeos(this, *geometry));
    if (!g)
        return nullptr;
    return asPolygon(fromGeos(this, engineBuffer(g.get(), distance), 2, false, geometry->spatialReference()));
}

QList<std::shared_ptr<PolygonImpl>> GeometryEngineImpl::buffer(
    const GeometryList &geometries, const QList<double> &distances, bool unionResult)
{
    QList<std::shared_ptr<PolygonImpl>> buffers;
    if (geometries.isEmpty()) {
        report(QStringLiteral("The list of geometries is empty"));
        return buffers;
    }
    if (distances.isEmpty()) {
        report(QStringLiteral("The list of distances is empty"));
        return buffers;
    }
    std::shared_ptr<SpatialReferenceImpl> reference;
    if (!commonReference(this, geometries, &reference))
        return buffers;
    // Raw pointers that this method has to pass on: to the collection when a union is wanted,
    // otherwise one by one to fromGeos.
    std::vector<GEOSGeometry *> made;
    for (int i = 0; i < geometries.size(); ++i) {
        // The last distance serves all geometries beyond the end of the list: distances 10 and 20
        // for four geometries give 10, 20, 20, 20. Surplus distances are ignored.
        const double distance = i < distances.size() ? distances.at(i) : distances.last();
        // An unusable distance or a failed buffer skips just this geometry after reporting it; the
        // others are still buffered, so the result can be shorter than the input.
        if (!usableDistance(this, distance, QStringLiteral("Distance %1").arg(i)))
            continue;
        const GeosGeometry g = toGeos(this, *geometries.at(i));
        if (!g)
            continue;
        GEOSGeometry *around = engineBuffer(g.get(), distance);
        if (!around) {
            reportGeos(this, "GEOS failed to buffer the geometry");
            continue;
        }
        made.push_back(around);
    }
    GEOSContextHandle_t h = GeosContext::current();
    if (unionResult) {
        if (made.empty())
            return buffers;
        // The collection takes ownership of the buffers in the vector, so they must not be
        // destroyed separately afterwards.
        const GeosGeometry all(
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, made.data(), unsigned(made.size())));
        if (auto polygon = asPolygon(fromGeos(this, GEOSUnaryUnion_r(h, all.get()), 2, false, reference)))
            buffers.append(polygon);
        return buffers;
    }
    for (GEOSGeometry *around : made) {
        if (auto polygon = asPolygon(fromGeos(this, around, 2, false, reference)))
            buffers.append(polygon);
    }
    return buffers;
}

double GeometryEngineImpl::area(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return qQNaN();
    // Zero is a real measurement here, for points, lines and empty geometries; NaN is kept for a
    // missing operand or a failure.
    if (!isArea(geometry) || geometry->isEmpty())
        return 0;
    // Stays NaN if the limit check, the conversion or GEOS fails, so every return below can simply
    // hand it back.
    double value = qQNaN();
    // The common case, one ring, needs no GEOS polygon for the same answer.
    if (!withinGeosLimit(this, *geometry) || GeosConversion::singleRingArea(geometry->model(), &value))
        return value;
    const GeosInput g = geosOf(this, *geometry);
    if (g && !GEOSArea_r(GeosContext::current(), g.get(), &value))
        reportGeos(this, "GEOS failed to measure the area");
    return value;
}

double GeometryEngineImpl::length(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return qQNaN();
    // Areas are measured too: for a polygon GEOS returns the perimeter, holes included.
    if (geometry->dimension() < 1 || geometry->isEmpty())
        return 0;
    const GeosInput g = geosOf(this, *geometry);
    double value = qQNaN();
    if (g && !GEOSLength_r(GeosContext::current(), g.get(), &value))
        reportGeos(this, "GEOS failed to measure the length");
    return value;
}

double GeometryEngineImpl::distance(const Geometry &geometry1, const Geometry &geometry2)
{
    if (!present(this, geometry1.get(), "geometry1") || !present(this, geometry2.get(), "geometry2")
        || !sameReference(this, geometry1->spatialReference(), geometry2->spatialReference()))
        return qQNaN();
    // Checked before GEOS is asked, so that an empty operand gives NaN and a message instead of a
    // number that looks like a distance.
    if (geometry1->isEmpty() || geometry2->isEmpty()) {
        report(QStringLiteral("There is no distance to an empty geometry"));
        return qQNaN();
    }
    const GeosInput a = geosOf(this, *geometry1);
    const GeosInput b = a ? geosOf(this, *geometry2) : GeosInput();
    double value = qQNaN();
    if (b && !GEOSDistance_r(GeosContext::current(), a.get(), b.get(), &value))
        reportGeos(this, "GEOS failed to measure the distance");
    return value;
}

bool GeometryEngineImpl::isSimple(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return false;
    const GeosGeometry g = toGeos(this, *geometry);
    if (!g)
        return false;
    GEOSContextHandle_t h = GeosContext::current();
    // For areas the test is validity, such as rings that do not cross themselves and holes that
    // lie inside their shell; points and lines are tested for simplicity.
    const char answer = isArea(geometry) ? GEOSisValid_r(h, g.get()) : GEOSisSimple_r(h, g.get());
    if (answer == 2) {
        reportGeos(this, "GEOS failed to test the geometry");
        return false;
    }
    return answer == 1;
}

// Uses a point on the surface rather than the centroid, which can fall outside a polygon shaped
// like a C.
std::shared_ptr<PointImpl> GeometryEngineImpl::labelPoint(const std::shared_ptr<PolygonImpl> &polygon)
{
    if (!present(this, polygon.get(), "polygon"))
        return nullptr;
    if (polygon->isEmpty())
        return nullptr;
    const GeosGeometry g = toGeos(this, *polygon);
    if (!g)
        return nullptr;
    return std::dynamic_pointer_cast<PointImpl>(fromGeos(
        this, GEOSPointOnSurface_r(GeosContext::current(), g.get()), 0, true, polygon->spatialReference()));
}

// Walks the segments, adding up their lengths until the next one reaches the distance, then
// interpolates inside it. Zero or a negative distance gives the first vertex, and one beyond the
// end gives the last.
std::shared_ptr<PointImpl> GeometryEngineImpl::createPointAlong(
    const std::shared_ptr<PolylineImpl> &polyline, double distance)
{
    if (!present(this, polyline.get(), "polyline"))
        return nullptr;
    // Comparisons with NaN are false, so without this check the walk would run through and return
    // the last vertex.
    if (qIsNaN(distance)) {
        report(QStringLiteral("Argument distance is not a number"));
        return nullptr;
    }
    Vertex last;
    double walked = 0;
    for (const GeometryModel::Path &part : polyline->model().parts()) {
        for (int i = 0; i < part.size(); ++i) {
            const Vertex &v = part.at(i);
            if (!v.hasXY())
                continue;
            // The first vertex of a part restarts the walk there without adding the gap. For parts
            // (0,0)-(10,0) and (20,0)-(30,0), distance 15 uses up 10 on the first part and ends at
            // (25,0).
            if (!last.hasXY() || i == 0) {
                if (!last.hasXY() && distance <= 0)
                    return std::make_shared<PointImpl>(v, polyline->spatialReference());
                last = v;
                continue;
            }
            const double step = std::hypot(v.x - last.x, v.y - last.y);
            // Requiring a positive step skips repeated vertices and keeps the division below from
            // being 0 / 0.
            if (step > 0 && walked + step >= distance)
                return std::make_shared<PointImpl>(
                    interpolated(last, v, (distance - walked) / step), polyline->spatialReference());
            walked += step;
            last = v;
        }
    }
    // Beyond the end: the last vertex.
    return last.hasXY() ? std::make_shared<PointImpl>(last, polyline->spatialReference()) : nullptr;
}

namespace {

// Tries each vertex and, unless verticesOnly is set, the nearest inner point of each segment. Only
// a strictly smaller distance replaces the best, so the earliest candidate wins a tie.
NearestOnPath nearestOnRuns(const GeometryModel &model, const Vertex &from, bool verticesOnly)
{
    NearestOnPath best;
    const bool ring = model.dimension() == 2;
    const QVector<GeometryModel::Path> runs = segmentRuns(model);
    for (int p = 0; p < runs.size(); ++p) {
        const GeometryModel::Path &run = runs.at(p);
        // A ring's run ends with its first vertex again. With five entries there are four
        // vertices, and index 4 folds back to 0 in the remainder below.
        const int vertices = ring && run.size() > 1 ? run.size() - 1 : run.size();
        for (int i = 0; i < run.size(); ++i) {
            const Vertex &a = run.at(i);
            if (!a.hasXY())
                continue;
            const double d = std::hypot(from.x - a.x, from.y - a.y);
            if (d < best.distance)
                best = { a, d, p, vertices > 0 ? i % vertices : i };
            if (verticesOnly || i + 1 >= run.size() || !run.at(i + 1).hasXY())
                continue;
            const Vertex &b = run.at(i + 1);
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double squared = dx * dx + dy * dy;
            // Written as a negation so that a NaN length is skipped together with a zero one.
            if (!(squared > 0))
                continue;
            // The projection of the point onto the segment, as a fraction of its length. From
            // (3,4) to (0,0)-(10,0) it is 30 / 100 = 0.3, so the candidate is (3,0) at distance 4,
            // closer than the vertex (0,0) at 5.
            const double t = ((from.x - a.x) * dx + (from.y - a.y) * dy) / squared;
            // At or beyond an end the nearest place is that end, which is already tried as a
            // vertex and has an index to report.
            if (t <= 0 || t >= 1)
                continue;
            const Vertex on = interpolated(a, b, t);
            const double e = std::hypot(from.x - on.x, from.y - on.y);
            // A point inside a segment has no vertex index, which npos() tells the caller.
            if (e < best.distance)
                best = { on, e, p, ProximityResultImpl::npos() };
        }
    }
    return best;
}

} // namespace

std::shared_ptr<ProximityResultImpl> GeometryEngineImpl::nearestCoordinate(
    const Geometry &geometry, const std::shared_ptr<PointImpl> &point)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, point.get(), "point")
        || !sameReference(this, geometry->spatialReference(), point->spatialReference()))
        return nullptr;
    if (geometry->isEmpty() || point->isEmpty())
        return nullptr;
    const NearestOnPath found = nearestOnRuns(geometry->model(), point->vertex(), false);
    if (found.part < 0)
        return nullptr;
    Vertex at = found.at;
    // A geometry without Z or M must not hand out a point that seems to have one, so these values
    // are cleared before the point is made.
    if (!geometry->hasZ())
        at.z = qQNaN();
    if (!geometry->hasM())
        at.m = qQNaN();
    return std::make_shared<ProximityResultImpl>(
        std::make_shared<PointImpl>(at, geometry->spatialReference()), found.distance, found.part,
        found.point);
}

std::shared_ptr<ProximityResultImpl> GeometryEngineImpl::nearestVertex(
    const Geometry &geometry, const std::shared_ptr<PointImpl> &point)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, point.get(), "point")
        || !sameReference(this, geometry->spatialReference(), point->spatialReference()))
        return nullptr;
    if (geometry->isEmpty() || point->isEmpty())
        return nullptr;
    // With verticesOnly set, the index in the result is that of a vertex and not npos().
    const NearestOnPath found = nearestOnRuns(geometry->model(), point->vertex(), true);
    if (found.part < 0)
        return nullptr;
    return std::make_shared<ProximityResultImpl>(
        std::make_shared<PointImpl>(found.at, geometry->spatialReference()), found.distance, found.part,
        found.point);
}

std::shared_ptr<EnvelopeImpl> GeometryEngineImpl::combineExtents(
    const Geometry &geometry1, const Geometry &geometry2)
{
    if (!present(this, geometry1.get(), "geometry1") || !present(this, geometry2.get(), "geometry2"))
        return nullptr;
    return combineExtents(GeometryList { geometry1, geometry2 });
}

std::shared_ptr<EnvelopeImpl> GeometryEngineImpl::combineExtents(const GeometryList &geometries)
{
    if (geometries.isEmpty()) {
        report(QStringLiteral("The list of geometries is empty"));
        return nullptr;
    }
    std::shared_ptr<SpatialReferenceImpl> reference;
    if (!commonReference(this, geometries, &reference))
        return nullptr;
    QVector<GeometryModel::Path> corners;
    for (const Geometry &geometry : geometries) {
        Vertex lower, upper;
        // Each geometry contributes its box as a path of two corners, and the bounds of all these
        // paths are the combined extent: (0,0)-(1,1) and (5,5)-(6,7) give (0,0)-(6,7). Empty
        // geometries add nothing.
        if (!geometry->isEmpty() && geometry->model().bounds(&lower, &upper))
            corners.append({ lower, upper });
    }
    Vertex lower, upper;
    const GeometryModel all
        = GeometryModel::polyline(corners, GeometryModel::anyZ(corners), GeometryModel::anyM(corners));
    // No bounds means that no geometry had any, so there is no extent to return.
    if (!all.bounds(&lower, &upper))
        return nullptr;
    return std::make_shared<EnvelopeImpl>(GeometryModel::envelope(lower, upper), reference);
}

// Transforms each vertex but adds none, so a long straight edge stays straight between its
// projected ends. One vertex that cannot be projected fails the whole geometry.
Geometry GeometryEngineImpl::project(
    const Geometry &geometry, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    if (!present(this, geometry.get(), "geometry")
        || !present(this, spatialReference.get(), "spatialReference"))
        return nullptr;
    const auto from = geometry->spatialReference();
    if (!from) {
        report(QStringLiteral("The geometry has no spatial reference to project from"));
        return nullptr;
    }
    if (geometry->isEmpty())
        return nullptr;
    // Equal references need no transformation; the same coordinates are returned under the
    // requested reference.
    if (SpatialReferenceImpl::equal(from, spatialReference))
        return made(geometry->model(), spatialReference);
    PJ_CONTEXT *context = ProjContext::current();
    QString failure;
    const std::shared_ptr<PJ> normalized = engineProjection(*from, *spatialReference, &failure);
    if (!normalized) {
        report(failure);
        return nullptr;
    }
    const GeometryModel &model = geometry->model();
    if (model.type() == GeometryType::GeometryTypeEnvelope) {
        const auto envelope = std::static_pointer_cast<EnvelopeImpl>(geometry);
        Vertex lower = envelope->lower();
        Vertex upper = envelope->upper();
        // Projecting just the corners would not do, because straight edges can become curves that
        // bulge past them. PROJ therefore samples 21 extra points along each edge. Only x and y
        // are overwritten; the other values of the corners are kept.
        if (!proj_trans_bounds(context, normalized.get(), PJ_FWD, lower.x, lower.y, upper.x, upper.y,
                &lower.x, &lower.y, &upper.x, &upper.y, 21)
            || !qIsFinite(lower.x) || !qIsFinite(lower.y) || !qIsFinite(upper.x) || !qIsFinite(upper.y)) {
            report(QStringLiteral("The envelope cannot be projected to %1")
                       .arg(referenceName(*spatialReference)));
            return nullptr;
        }
        return std::make_shared<EnvelopeImpl>(GeometryModel::envelope(lower, upper), spatialReference);
    }
    // A copy to write into, so the source geometry keeps its coordinates.
    QVector<GeometryModel::Path> parts = model.parts();
    for (GeometryModel::Path &part : parts) {
        const size_t count = size_t(part.size());
        if (count == 0)
            continue;
        std::vector<double> x(count), y(count), z(count);
        for (size_t i = 0; i < count; ++i) {
            x[i] = part.at(int(i)).x;
            y[i] = part.at(int(i)).y;
            z[i] = model.hasZ() ? part.at(int(i)).z : 0;
        }
        // Transforms the arrays in place, with the stride of one double between values. Without Z
        // the null pointer and zero count leave height out, and time is never passed.
        proj_trans_generic(normalized.get(), PJ_FWD, x.data(), sizeof(double), count, y.data(),
            sizeof(double), count, model.hasZ() ? z.data() : nullptr, sizeof(double),
            model.hasZ() ? count : 0, nullptr, 0, 0);
        for (size_t i = 0; i < count; ++i) {
            Vertex &v = part[int(i)];
            // Vertices without coordinates went through PROJ only to keep the indices aligned;
            // their results are dropped and they stay as they were.
            if (!v.hasXY())
                continue;
            // PROJ marks a failed point with HUGE_VAL. The message can still show the original
            // coordinates because v is not overwritten until after this test.
            if (!qIsFinite(x[i]) || !qIsFinite(y[i]) || x[i] == HUGE_VAL || y[i] == HUGE_VAL) {
                report(QStringLiteral("The point (%1, %2) cannot be projected to %3")
                           .arg(v.x)
                           .arg(v.y)
                           .arg(referenceName(*spatialReference)));
                return nullptr;
            }
            v.x = x[i];
            v.y = y[i];
            if (model.hasZ())
                v.z = z[i];
        }
    }
    // M values are carried over unchanged, as they are no coordinates that a projection could
    // move.
    return made(withParts(model, parts, model.hasZ(), model.hasM()), spatialReference);
}

} // namespace QGVImpl
