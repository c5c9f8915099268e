// The geometry engine: two geometries in the core's JSON form, a distance and a relation text, run through
// every operation, so GEOS's hand-over, empty and invalid geometries, NaN and huge coordinates meet the
// sanitizers. Every operation must answer (null, false and NaN included) and no answer may be an empty
// geometry, which the engine gives as null.
#include "EnvelopeImpl.h"
#include "FuzzSupport.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "MultipartImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "ProximityResultImpl.h"
#include "SpatialReferenceImpl.h"

#include <cmath>
#include <cstdint>

namespace {

using Geometry = std::shared_ptr<QGVImpl::GeometryImpl>;

// A null answer passes, since null is how an operation says it has no result; only a non-null
// geometry that reports itself empty stops the run. The operation text is the failure message, so
// it should tell the failing call apart from the others. Being a template, it takes the engine's
// derived geometry pointers as they come.
template<typename T>
void checkAnswer(const std::shared_ptr<T> &geometry, const char *operation)
{
    FUZZ_CHECK(!geometry || !geometry->isEmpty(), QString::fromLatin1(operation));
}

// An empty list passes, and so does a null element, because each element goes through checkAnswer
// on its own.
template<typename T>
void checkAnswers(const QList<std::shared_ptr<T>> &geometries, const char *operation)
{
    for (const auto &geometry : geometries)
        checkAnswer(geometry, operation);
}

// Densifying and offsetting with a tiny length make millions of vertices, which only slows the run; the
// engine's own limit is tested elsewhere.
bool modestLength(const Geometry &geometry, double length)
{
    const auto extent = geometry ? geometry->extent() : nullptr;
    // Written as a negated comparison so that NaN is let through along with zero and negative
    // lengths: the operations should still meet those values.
    if (!extent || !(length > 0))
        return true;
    // Width plus height stands in for the size of the geometry. An extent of 100 by 100 gives
    // 10000 steps at length 0.02 and passes, but 20000 at 0.01 and is held back. A NaN extent
    // compares false and is held back too.
    return (extent->width() + extent->height()) / length < 20000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 4);
    // A part that gives no geometry does not end the run; the null goes on into the operations
    // below.
    const Geometry a = QGVImpl::GeometryImpl::fromJson(QString::fromUtf8(parts.at(0)));
    const Geometry b = QGVImpl::GeometryImpl::fromJson(QString::fromUtf8(parts.at(1)));
    bool numeric = false;
    double distance = parts.at(2).trimmed().toDouble(&numeric);
    if (!numeric)
        distance = qQNaN();
    const QString relation = QString::fromUtf8(parts.at(3)).trimmed();
    // The range test comes before the cast because converting NaN or a too large double to int is
    // undefined; those cases use 0. Otherwise the low five bits are kept: -37.5 becomes 37, and 37
    // & 31 is 5.
    const int extendOptions = qAbs(distance) < 1e9 ? int(qAbs(distance)) & 31 : 0;
    QGVImpl::GeometryEngineImpl *engine = QGVImpl::GeometryEngineImpl::instance();

    (void)engine->equals(a, b);
    (void)engine->contains(a, b);
    (void)engine->crosses(a, b);
    (void)engine->disjoint(a, b);
    (void)engine->intersects(a, b);
    (void)engine->overlaps(a, b);
    (void)engine->touches(a, b);
    (void)engine->within(a, b);
    (void)engine->relate(a, b, relation);

    checkAnswer(engine->unionOf(a, b), "unionOf");
    // Holds only non-null geometries, so the list operations get zero, one or two entries.
    QList<Geometry> both;
    if (a)
        both << a;
    if (b)
        both << b;
    checkAnswer(engine->unionOf(both), "unionOf list");
    checkAnswer(engine->intersection(a, b), "intersection");
    checkAnswers(engine->intersections(a, b), "intersections");
    checkAnswer(engine->difference(a, b), "difference");
    checkAnswer(engine->symmetricDifference(a, b), "symmetricDifference");
    checkAnswer(engine->clip(a, b ? b->extent() : nullptr), "clip");
    // The cast gives null when b is not a polyline, so the operation is also run without a cutter.
    checkAnswers(engine->cut(a, std::dynamic_pointer_cast<QGVImpl::PolylineImpl>(b)), "cut");
    checkAnswer(engine->boundary(a), "boundary");
    checkAnswer(engine->convexHull(a), "convexHull");
    checkAnswers(engine->convexHull(both, true), "convexHull list");
    // Dividing by 32 makes this limit stricter than the one for densify: with an extent of 100 by
    // 100, distance 1 gives 6400 and runs, while 0.1 gives 64000 and is skipped.
    if (modestLength(a, qAbs(distance) / 32)) {
        checkAnswer(engine->buffer(a, distance), "buffer");
        checkAnswers(engine->buffer(both, { distance, -distance }, false), "buffer list");
        for (int type = 0; type < 4; ++type) {
            checkAnswer(
                engine->offset(a, distance, static_cast<Qelvo::TerrikRuntime::GeometryOffsetType>(type), 2,
                    qAbs(distance) / 10),
                "offset");
        }
    }

    (void)engine->area(a);
    (void)engine->length(a);
    (void)engine->distance(a, b);
    (void)engine->isSimple(a);

    // Here the distance itself is the step, so 0.1 on a 100 by 100 extent gives 2000 and still
    // runs.
    if (modestLength(a, qAbs(distance)))
        checkAnswer(engine->densify(a, qAbs(distance)), "densify");
    checkAnswer(engine->generalize(a, qAbs(distance), true), "generalize");
    checkAnswer(engine->generalize(a, qAbs(distance), false), "generalize");
    checkAnswer(engine->simplify(a), "simplify");
    checkAnswer(engine->normalizeCentralMeridian(a), "normalizeCentralMeridian");
    checkAnswer(engine->setZAndM(a, distance, 1), "setZAndM");
    checkAnswer(engine->removeZAndM(engine->setM(a, 2)), "removeZAndM");
    checkAnswer(engine->reshape(std::dynamic_pointer_cast<QGVImpl::MultipartImpl>(a),
                    std::dynamic_pointer_cast<QGVImpl::PolylineImpl>(b)),
        "reshape");
    checkAnswer(engine->extend(std::dynamic_pointer_cast<QGVImpl::PolylineImpl>(a),
                    std::dynamic_pointer_cast<QGVImpl::PolylineImpl>(b),
                    static_cast<Qelvo::TerrikRuntime::GeometryExtendOptions>(extendOptions)),
        "extend");
    // A null geometry becomes an empty list, not a list with a null in it.
    checkAnswers(engine->autoComplete(a ? QList<Geometry> { a } : QList<Geometry>(),
                     b ? QList<Geometry> { b } : QList<Geometry>()),
        "autoComplete");

    checkAnswer(engine->labelPoint(std::dynamic_pointer_cast<QGVImpl::PolygonImpl>(a)), "labelPoint");
    checkAnswer(engine->createPointAlong(std::dynamic_pointer_cast<QGVImpl::PolylineImpl>(a), distance),
        "createPointAlong");
    // Null unless b is a point. The distance check below is negated so that a NaN distance passes
    // and only a truly negative one fails.
    const auto point = std::dynamic_pointer_cast<QGVImpl::PointImpl>(b);
    if (const auto nearest = engine->nearestCoordinate(a, point))
        FUZZ_CHECK(!(nearest->distance() < 0), QStringLiteral("negative distance"));
    (void)engine->nearestVertex(a, point);
    checkAnswer(engine->combineExtents(a, b), "combineExtents");
    checkAnswer(engine->project(a, QGVImpl::SpatialReferenceImpl::webMercator()), "project");
    checkAnswer(engine->project(a, QGVImpl::SpatialReferenceImpl::wgs84()), "project");
    return 0;
}
