/*
 * Carries geometry calls from script to the core's engine and brings the answers back. Arguments
 * are unpacked by engineArgument, engineList or an inline null test, so a missing object travels
 * on as an empty pointer. Answers leave by several ways: numbers and bools unchanged, geometries
 * of open kind through QmlGeometryFactory, polygon lists through enginePolygons, and results of a
 * fixed class through javaScriptOwned. Failures take another path, the core engine's errorOccurred
 * signal, which the constructor ties to setError, so a return value alone does not tell why a
 * result is missing.
 */
#include "QmlGeometryEngine.h"

#include "AngularUnitImpl.h"
#include "AreaUnitImpl.h"
#include "DatumTransformationImpl.h"
#include "EnvelopeImpl.h"
#include "GeodesicEllipseParametersImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "LinearUnitImpl.h"
#include "MultipartImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "ProximityResultImpl.h"
#include "QmlAngularUnit.h"
#include "QmlAreaUnit.h"
#include "QmlDatumTransformation.h"
#include "QmlEnvelope.h"
#include "QmlGeodesicEllipseParameters.h"
#include "QmlGeodesicSectorParameters.h"
#include "QmlGeodeticDistanceResult.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"
#include "QmlMultipart.h"
#include "QmlPoint.h"
#include "QmlPolygon.h"
#include "QmlPolyline.h"
#include "QmlProximityResult.h"
#include "QmlSpatialReference.h"
#include "QmlUtility.h"
#include "SpatialReferenceImpl.h"

namespace {

// Asked for anew on each call and not kept in a member, so the class holds no pointer to the core
// engine that it would have to manage.
QGVImpl::GeometryEngineImpl *engineCore()
{
    return QGVImpl::GeometryEngineImpl::instance();
}

// Null becomes an empty shared pointer instead of being dereferenced. The pointer returned holds
// the implementation object for the length of the core call.
std::shared_ptr<QGVImpl::GeometryImpl> engineArgument(QmlGeometry *geometry)
{
    return geometry ? geometry->rtGeometryImplSP() : nullptr;
}

// Unpacks a script value for the calls that take many geometries; the template arguments name the
// implementation class wanted and the wrapper class it comes from.
QList<std::shared_ptr<QGVImpl::GeometryImpl>> engineList(const QVariant &geometries)
{
    return QmlUtility::toImplList<QGVImpl::GeometryImpl, QmlGeometry>(geometries);
}

// Impl is deduced from the list the core returns, so the list calls can differ in pointer type.
// Null and empty results are left out, which means positions are not kept: a polygon, a null, an
// empty polygon and another polygon give 2 entries, with the last one at index 1.
template<typename Impl>
QVariantList enginePolygons(const QList<std::shared_ptr<Impl>> &results)
{
    QVariantList polygons;
    for (const auto &result : results) {
        if (result && !result->isEmpty())
            polygons.append(QVariant::fromValue(javaScriptOwned<QmlPolygon>(result)));
    }
    return polygons;
}

} // namespace

QmlGeometryEngine::QmlGeometryEngine(QObject *parent)
    : QmlObject(parent)
{
    // Whatever error the core engine signals arrives here, whichever caller caused it. Qt drops
    // the connection when either end is destroyed.
    connect(engineCore(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlGeometryEngine::onErrorOccurred);
}

QmlGeometryEngine::~QmlGeometryEngine() = default;

// No method here resets the error before its call, so a set error may stem from an earlier one.
void QmlGeometryEngine::onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    setError(error);
}

// The eight two-geometry tests from here to within() share one form: both geometries go to the
// core in the order given and its bool comes back unchanged. A null geometry gets no early answer
// here; what it yields is the core's decision.
bool QmlGeometryEngine::equals(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->equals(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::contains(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->contains(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::crosses(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->crosses(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::disjoint(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->disjoint(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::intersects(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->intersects(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::overlaps(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->overlaps(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::touches(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->touches(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::within(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->within(engineArgument(geometry1), engineArgument(geometry2));
}

// The relation text goes to the core as the script wrote it, with no check of its length or
// characters.
bool QmlGeometryEngine::relate(QmlGeometry *geometry1, QmlGeometry *geometry2, const QString &relation)
{
    return engineCore()->relate(engineArgument(geometry1), engineArgument(geometry2), relation);
}

// The class of the result is known only at run time, so the factory picks the wrapper by kind.
QmlGeometry *QmlGeometryEngine::unionOf(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return QmlGeometryFactory::create(
        engineCore()->unionOf(engineArgument(geometry1), engineArgument(geometry2)));
}

// Uses the core's list overload of unionOf, while the result is still a single geometry.
QmlGeometry *QmlGeometryEngine::unionOfGeometries(const QVariant &geometries)
{
    return QmlGeometryFactory::create(engineCore()->unionOf(engineList(geometries)));
}

QmlGeometry *QmlGeometryEngine::intersection(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return QmlGeometryFactory::create(
        engineCore()->intersection(engineArgument(geometry1), engineArgument(geometry2)));
}

// Wraps element by element, unlike cut(), whose factory overload skips what it cannot wrap. A null
// result stays as a null entry: a core list of 3 with a null in the middle gives 3 entries here,
// where cut() would give 2.
QVariantList QmlGeometryEngine::intersections(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    QVariantList results;
    const auto found = engineCore()->intersections(engineArgument(geometry1), engineArgument(geometry2));
    for (const auto &geometry : found)
        results.append(QVariant::fromValue(QmlGeometryFactory::create(geometry)));
    return results;
}

QmlGeometry *QmlGeometryEngine::difference(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return QmlGeometryFactory::create(
        engineCore()->difference(engineArgument(geometry1), engineArgument(geometry2)));
}

QmlGeometry *QmlGeometryEngine::symmetricDifference(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return QmlGeometryFactory::create(
        engineCore()->symmetricDifference(engineArgument(geometry1), engineArgument(geometry2)));
}

// The envelope goes in by its own class, so it has its own null test; engineArgument yields the
// general geometry type.
QmlGeometry *QmlGeometryEngine::clip(QmlGeometry *geometry, QmlEnvelope *envelope)
{
    return QmlGeometryFactory::create(
        engineCore()->clip(engineArgument(geometry), envelope ? envelope->rtEnvelopeImplSP() : nullptr));
}

// Resolves to the factory's list overload, so the answer may be shorter than the core's list.
QVariantList QmlGeometryEngine::cut(QmlGeometry *geometry, QmlPolyline *cutter)
{
    return QmlGeometryFactory::create(
        engineCore()->cut(engineArgument(geometry), cutter ? cutter->rtPolylineImplSP() : nullptr));
}

QmlGeometry *QmlGeometryEngine::boundary(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->boundary(engineArgument(geometry)));
}

QmlGeometry *QmlGeometryEngine::convexHull(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->convexHull(engineArgument(geometry)));
}

// The answer is a list whatever unionResult says, so a caller has to index it even for a single
// hull.
QVariantList QmlGeometryEngine::convexHullOfGeometries(const QVariant &geometries, bool unionResult)
{
    return QmlGeometryFactory::create(engineCore()->convexHull(engineList(geometries), unionResult));
}

QmlPolygon *QmlGeometryEngine::buffer(QmlGeometry *geometry, double distance)
{
    const auto polygon = engineCore()->buffer(engineArgument(geometry), distance);
    // Null and empty polygons both become null, so script needs one test only. QmlGeometryFactory
    // makes no test for emptiness, so the methods that go through it can hand out an empty
    // geometry.
    return polygon && !polygon->isEmpty() ? javaScriptOwned<QmlPolygon>(polygon) : nullptr;
}

QVariantList QmlGeometryEngine::bufferOfGeometries(
    const QVariant &geometries, const QVariantList &distances, bool unionResult)
{
    // Every distance keeps its geometry's position; the core reports the ones that are no number.
    QList<double> values;
    for (const QVariant &distance : distances) {
        bool ok = false;
        const double value = distance.toDouble(&ok);
        values.append(ok ? value : qQNaN());
    }
    // The polygons that come back are filtered, so an index into the answer need not match that of
    // the geometry or its distance.
    return enginePolygons(engineCore()->buffer(engineList(geometries), values, unionResult));
}

// Like length() and distance(), returns the core's number as it is, with no unit attached or
// converted here.
double QmlGeometryEngine::area(QmlGeometry *geometry)
{
    return engineCore()->area(engineArgument(geometry));
}

double QmlGeometryEngine::length(QmlGeometry *geometry)
{
    return engineCore()->length(engineArgument(geometry));
}

double QmlGeometryEngine::distance(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    return engineCore()->distance(engineArgument(geometry1), engineArgument(geometry2));
}

bool QmlGeometryEngine::isSimple(QmlGeometry *geometry)
{
    return engineCore()->isSimple(engineArgument(geometry));
}

// The segment length is not tested here; zero, negative or NaN values reach the core as passed.
// The same goes for the numbers given to generalize() and offset().
QmlGeometry *QmlGeometryEngine::densify(QmlGeometry *geometry, double maxSegmentLength)
{
    return QmlGeometryFactory::create(engineCore()->densify(engineArgument(geometry), maxSegmentLength));
}

QmlGeometry *QmlGeometryEngine::generalize(
    QmlGeometry *geometry, double maxDeviation, bool removeDegenerateParts)
{
    return QmlGeometryFactory::create(
        engineCore()->generalize(engineArgument(geometry), maxDeviation, removeDegenerateParts));
}

QmlGeometry *QmlGeometryEngine::simplify(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->simplify(engineArgument(geometry)));
}

// The script enum is cast by value and not mapped by name, so QmlEnums and the core's enum must
// keep equal numbers for equal members; a renumbered entry would silently select another offset
// type.
QmlGeometry *QmlGeometryEngine::offset(QmlGeometry *geometry, double distance,
    QmlEnums::GeometryOffsetType offsetType, double bevelRatio, double flattenError)
{
    return QmlGeometryFactory::create(engineCore()->offset(engineArgument(geometry), distance,
        static_cast<Qelvo::TerrikRuntime::GeometryOffsetType>(offsetType), bevelRatio, flattenError));
}

QmlGeometry *QmlGeometryEngine::normalizeCentralMeridian(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->normalizeCentralMeridian(engineArgument(geometry)));
}

// The methods that set or remove M and Z wrap the core's result in a new object; nothing here
// replaces the content of the wrapper passed in.
QmlGeometry *QmlGeometryEngine::setM(QmlGeometry *geometry, double m)
{
    return QmlGeometryFactory::create(engineCore()->setM(engineArgument(geometry), m));
}

QmlGeometry *QmlGeometryEngine::setZ(QmlGeometry *geometry, double z)
{
    return QmlGeometryFactory::create(engineCore()->setZ(engineArgument(geometry), z));
}

// Here z comes before m, and both are doubles, so swapped values would compile unnoticed.
QmlGeometry *QmlGeometryEngine::setZAndM(QmlGeometry *geometry, double z, double m)
{
    return QmlGeometryFactory::create(engineCore()->setZAndM(engineArgument(geometry), z, m));
}

QmlGeometry *QmlGeometryEngine::removeM(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->removeM(engineArgument(geometry)));
}

QmlGeometry *QmlGeometryEngine::removeZ(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->removeZ(engineArgument(geometry)));
}

QmlGeometry *QmlGeometryEngine::removeZAndM(QmlGeometry *geometry)
{
    return QmlGeometryFactory::create(engineCore()->removeZAndM(engineArgument(geometry)));
}

// The factory returns the general wrapper type, so qobject_cast narrows it: a result wrapped in a
// class not derived from QmlMultipart comes back as null, and so does a missing one.
QmlMultipart *QmlGeometryEngine::reshape(QmlMultipart *geometry, QmlPolyline *reshaper)
{
    return qobject_cast<QmlMultipart *>(
        QmlGeometryFactory::create(engineCore()->reshape(geometry ? geometry->rtMultipartImplSP() : nullptr,
            reshaper ? reshaper->rtPolylineImplSP() : nullptr)));
}

QmlPolyline *QmlGeometryEngine::extend(
    QmlPolyline *polyline, QmlPolyline *extender, QmlEnums::GeometryExtendOptions extendOptions)
{
    // The options are cast by number as in offset(), with the same need for matching enum values.
    const auto result = engineCore()->extend(polyline ? polyline->rtPolylineImplSP() : nullptr,
        extender ? extender->rtPolylineImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeometryExtendOptions>(extendOptions));
    // The core's result is already typed as a polyline, so no lookup by kind is needed; an empty
    // one counts as no result.
    return result && !result->isEmpty() ? javaScriptOwned<QmlPolyline>(result) : nullptr;
}

QVariantList QmlGeometryEngine::autoComplete(
    const QVariant &existingBoundaries, const QVariant &newBoundaries)
{
    // Existing boundaries go first and new ones second. Both lists have the same type, so the
    // compiler would not notice a swap.
    const auto existing = engineList(existingBoundaries);
    const auto added = engineList(newBoundaries);
    return enginePolygons(engineCore()->autoComplete(existing, added));
}

// An empty point is turned into null, so a wrapper returned here starts out with a point that is
// not empty.
QmlPoint *QmlGeometryEngine::labelPoint(QmlPolygon *polygon)
{
    const auto point = engineCore()->labelPoint(polygon ? polygon->rtPolygonImplSP() : nullptr);
    return point && !point->isEmpty() ? javaScriptOwned<QmlPoint>(point) : nullptr;
}

// The distance is passed on without scaling or clamping; the length of the polyline is not
// consulted here.
QmlPoint *QmlGeometryEngine::createPointAlong(QmlPolyline *polyline, double distance)
{
    const auto point
        = engineCore()->createPointAlong(polyline ? polyline->rtPolylineImplSP() : nullptr, distance);
    return point && !point->isEmpty() ? javaScriptOwned<QmlPoint>(point) : nullptr;
}

// Unlike in the point methods above, the result is not tested before javaScriptOwned receives it;
// nearestVertex() works the same way.
QmlProximityResult *QmlGeometryEngine::nearestCoordinate(QmlGeometry *geometry, QmlPoint *point)
{
    return javaScriptOwned<QmlProximityResult>(
        engineCore()->nearestCoordinate(engineArgument(geometry), point ? point->rtPointImplSP() : nullptr));
}

QmlProximityResult *QmlGeometryEngine::nearestVertex(QmlGeometry *geometry, QmlPoint *point)
{
    return javaScriptOwned<QmlProximityResult>(
        engineCore()->nearestVertex(engineArgument(geometry), point ? point->rtPointImplSP() : nullptr));
}

// An empty extent is reported as null, here and in the list form below, so script never has to ask
// the envelope itself.
QmlEnvelope *QmlGeometryEngine::combineExtents(QmlGeometry *geometry1, QmlGeometry *geometry2)
{
    const auto envelope = engineCore()->combineExtents(engineArgument(geometry1), engineArgument(geometry2));
    return envelope && !envelope->isEmpty() ? javaScriptOwned<QmlEnvelope>(envelope) : nullptr;
}

QmlEnvelope *QmlGeometryEngine::combineExtentsOfGeometries(const QVariant &geometries)
{
    const auto envelope = engineCore()->combineExtents(engineList(geometries));
    return envelope && !envelope->isEmpty() ? javaScriptOwned<QmlEnvelope>(envelope) : nullptr;
}

// Uses the core's two-argument overload; a null spatial reference still reaches it, as an empty
// pointer.
QmlGeometry *QmlGeometryEngine::project(QmlGeometry *geometry, QmlSpatialReference *spatialReference)
{
    return QmlGeometryFactory::create(engineCore()->project(
        engineArgument(geometry), spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr));
}

// A null unit is passed on as an empty pointer and no default is put in its place here. The curve
// type is cast by number, which needs matching enum values; the methods below that take a curve
// type do the same.
double QmlGeometryEngine::areaGeodetic(
    QmlGeometry *geometry, QmlAreaUnit *unit, QmlEnums::GeodeticCurveType curveType)
{
    return engineCore()->areaGeodetic(engineArgument(geometry), unit ? unit->rtAreaUnitImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType));
}

double QmlGeometryEngine::lengthGeodetic(
    QmlGeometry *geometry, QmlLinearUnit *lengthUnit, QmlEnums::GeodeticCurveType curveType)
{
    return engineCore()->lengthGeodetic(engineArgument(geometry),
        lengthUnit ? lengthUnit->rtLinearUnitImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType));
}

// The length and its unit travel side by side and are not converted here, so a script that changes
// one must mind the other.
QmlGeometry *QmlGeometryEngine::densifyGeodetic(QmlGeometry *geometry, double maxSegmentLength,
    QmlLinearUnit *lengthUnit, QmlEnums::GeodeticCurveType curveType)
{
    return QmlGeometryFactory::create(engineCore()->densifyGeodetic(engineArgument(geometry),
        maxSegmentLength, lengthUnit ? lengthUnit->rtLinearUnitImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType)));
}

QmlPolygon *QmlGeometryEngine::bufferGeodetic(QmlGeometry *geometry, double distance, QmlLinearUnit *unit,
    double maxDeviation, QmlEnums::GeodeticCurveType curveType)
{
    const auto polygon = engineCore()->bufferGeodetic(engineArgument(geometry), distance,
        unit ? unit->rtLinearUnitImplSP() : nullptr, maxDeviation,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType));
    // Same rule as in buffer(): an empty polygon is given as null.
    return polygon && !polygon->isEmpty() ? javaScriptOwned<QmlPolygon>(polygon) : nullptr;
}

// The signature already asks for doubles, so the NaN step of bufferOfGeometries() has no
// counterpart here. Empty polygons are dropped in the same way, and positions in the answer can
// shift.
QVariantList QmlGeometryEngine::bufferGeodeticOfGeometries(const QVariant &geometries,
    const QList<double> &distances, QmlLinearUnit *unit, double maxDeviation,
    QmlEnums::GeodeticCurveType curveType, bool unionResult)
{
    return enginePolygons(engineCore()->bufferGeodetic(engineList(geometries), distances,
        unit ? unit->rtLinearUnitImplSP() : nullptr, maxDeviation,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType), unionResult));
}

// The point order is passed on as given. The two units are unpacked apart, so either may be null
// while the other is set.
QmlGeodeticDistanceResult *QmlGeometryEngine::distanceGeodetic(QmlPoint *point1, QmlPoint *point2,
    QmlLinearUnit *distanceUnit, QmlAngularUnit *azimuthUnit, QmlEnums::GeodeticCurveType curveType)
{
    return javaScriptOwned<QmlGeodeticDistanceResult>(engineCore()->distanceGeodetic(
        point1 ? point1->rtPointImplSP() : nullptr, point2 ? point2->rtPointImplSP() : nullptr,
        distanceUnit ? distanceUnit->rtLinearUnitImplSP() : nullptr,
        azimuthUnit ? azimuthUnit->rtAngularUnitImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType)));
}

QVariantList QmlGeometryEngine::moveGeodetic(const QVariant &pointCollection, double distance,
    QmlLinearUnit *distanceUnit, double azimuth, QmlAngularUnit *azimuthUnit,
    QmlEnums::GeodeticCurveType curveType)
{
    // Asks for points and not for geometries in general, which is what narrows the collection to
    // its Point elements.
    const auto points = QmlUtility::toImplList<QGVImpl::PointImpl, QmlPoint>(pointCollection);
    const auto moved = engineCore()->moveGeodetic(points, distance,
        distanceUnit ? distanceUnit->rtLinearUnitImplSP() : nullptr, azimuth,
        azimuthUnit ? azimuthUnit->rtAngularUnitImplSP() : nullptr,
        static_cast<Qelvo::TerrikRuntime::GeodeticCurveType>(curveType));
    QVariantList results;
    for (const auto &point : moved) {
        // A missing or empty point still takes its slot, as a null QmlPoint pointer, so an index
        // into the answer matches the list sent to the core as long as the core keeps one entry
        // per point; enginePolygons() would drop it.
        results.append(QVariant::fromValue(point && !point->isEmpty() ? javaScriptOwned<QmlPoint>(point)
                                                                      : static_cast<QmlPoint *>(nullptr)));
    }
    return results;
}

// The signature leaves the kind of the result open, so it goes through the factory, as in
// sectorGeodesic().
QmlGeometry *QmlGeometryEngine::ellipseGeodesic(QmlGeodesicEllipseParameters *parameters)
{
    return QmlGeometryFactory::create(engineCore()->ellipseGeodesic(
        parameters ? parameters->rtGeodesicEllipseParametersImplSP() : nullptr));
}

QmlGeometry *QmlGeometryEngine::sectorGeodesic(QmlGeodesicSectorParameters *parameters)
{
    return QmlGeometryFactory::create(
        engineCore()->sectorGeodesic(parameters ? parameters->rtGeodesicSectorParametersImplSP() : nullptr));
}

// Picks the core's three-argument overload even when datumTransformation is null; the core then
// sees an empty pointer, not the two-argument call that project() makes.
QmlGeometry *QmlGeometryEngine::projectWithDatumTransformation(
    QmlGeometry *geometry, QmlSpatialReference *spatialReference, QmlDatumTransformation *datumTransformation)
{
    return QmlGeometryFactory::create(engineCore()->project(engineArgument(geometry),
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr,
        datumTransformation ? datumTransformation->rtDatumTransformationImplSP() : nullptr));
}
