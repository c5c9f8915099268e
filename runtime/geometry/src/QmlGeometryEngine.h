/*
 * Offers planar and geodetic geometry operations to script as invokable methods of one QML object.
 * Script hands in wrappers, plain numbers or a variant that holds many geometries, and gets back
 * numbers, wrappers or variant lists. Where the core overloads one name for single geometries and
 * for lists, the script names differ, as with buffer and bufferOfGeometries. Q_REVISION hides the
 * marked methods from QML imports of a lower revision. The state in play is the inherited error,
 * fed by the private onErrorOccurred.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QVariant>

namespace QGVImpl {
class ErrorImpl;
} // namespace QGVImpl

class QmlAngularUnit;
class QmlAreaUnit;
class QmlDatumTransformation;
class QmlEnvelope;
class QmlGeodesicEllipseParameters;
class QmlGeodesicSectorParameters;
class QmlGeodeticDistanceResult;
class QmlGeometry;
class QmlLinearUnit;
class QmlMultipart;
class QmlPoint;
class QmlPolygon;
class QmlPolyline;
class QmlProximityResult;
class QmlSpatialReference;

// The geometry engine singleton ("GeometryEngine"). Each method hands its arguments' implementation
// objects (null ones as empty) to the core's engine and wraps what comes back in new objects owned by
// JavaScript; it tests and logs nothing itself. Errors the core reports during a call land in error and
// stay there through later successful calls.
class QmlGeometryEngine : public QmlObject
{
    Q_OBJECT

public:
    // Subscribes to the core engine's errors from the start; a parent, if given, deletes the
    // object in Qt's usual way.
    explicit QmlGeometryEngine(QObject *parent = nullptr);
    ~QmlGeometryEngine() override;

    // Argument order matters for contains() and within(), which mirror each other: a contains b
    // when b is within a.
    Q_INVOKABLE bool equals(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool contains(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool crosses(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool disjoint(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool intersects(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool overlaps(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool touches(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool within(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool relate(QmlGeometry *geometry1, QmlGeometry *geometry2, const QString &relation);

    Q_INVOKABLE QmlGeometry *unionOf(QmlGeometry *geometry1, QmlGeometry *geometry2);
    // Takes a variant so that script can hand over a whole collection, which
    // QmlUtility::toImplList unpacks.
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *unionOfGeometries(const QVariant &geometries);
    Q_INVOKABLE QmlGeometry *intersection(QmlGeometry *geometry1, QmlGeometry *geometry2);
    // Null entries are kept, so the list is as long as the core's answer; test each element before
    // use.
    Q_REVISION(1) Q_INVOKABLE QVariantList intersections(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE QmlGeometry *difference(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE QmlGeometry *symmetricDifference(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE QmlGeometry *clip(QmlGeometry *geometry, QmlEnvelope *envelope);
    // Leaves out pieces that cannot be wrapped, so its length may differ from the core's, unlike
    // that of intersections().
    Q_REVISION(1) Q_INVOKABLE QVariantList cut(QmlGeometry *geometry, QmlPolyline *cutter);
    Q_INVOKABLE QmlGeometry *boundary(QmlGeometry *geometry);
    Q_INVOKABLE QmlGeometry *convexHull(QmlGeometry *geometry);
    Q_REVISION(1)
    Q_INVOKABLE QVariantList convexHullOfGeometries(const QVariant &geometries, bool unionResult);
    // Null when the core's polygon is missing or empty, so script must test the result before use.
    Q_INVOKABLE QmlPolygon *buffer(QmlGeometry *geometry, double distance);
    // Each distance stays at its geometry's position: 0 passes as 0, an element that is no number as NaN.
    Q_REVISION(1)
    Q_INVOKABLE QVariantList bufferOfGeometries(
        const QVariant &geometries, const QVariantList &distances, bool unionResult);

    // These numbers come without a unit; areaGeodetic() and lengthGeodetic() take a unit object
    // along with the geometry.
    Q_INVOKABLE double area(QmlGeometry *geometry);
    Q_INVOKABLE double length(QmlGeometry *geometry);
    Q_INVOKABLE double distance(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_INVOKABLE bool isSimple(QmlGeometry *geometry);

    // The result is a new object on each call, even if the shape comes out unchanged, so compare
    // with equals() and not by identity.
    Q_INVOKABLE QmlGeometry *densify(QmlGeometry *geometry, double maxSegmentLength);
    Q_INVOKABLE QmlGeometry *generalize(
        QmlGeometry *geometry, double maxDeviation, bool removeDegenerateParts);
    Q_INVOKABLE QmlGeometry *simplify(QmlGeometry *geometry);
    // The offset type is cast by value, so its number must be the same in QmlEnums and in the
    // core.
    Q_INVOKABLE QmlGeometry *offset(QmlGeometry *geometry, double distance,
        QmlEnums::GeometryOffsetType offsetType, double bevelRatio, double flattenError);
    Q_INVOKABLE QmlGeometry *normalizeCentralMeridian(QmlGeometry *geometry);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *setM(QmlGeometry *geometry, double m);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *setZ(QmlGeometry *geometry, double z);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *setZAndM(QmlGeometry *geometry, double z, double m);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *removeM(QmlGeometry *geometry);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *removeZ(QmlGeometry *geometry);
    Q_REVISION(1) Q_INVOKABLE QmlGeometry *removeZAndM(QmlGeometry *geometry);
    // The return class is narrower than what the factory gives; a result that is no multipart
    // arrives as null.
    Q_REVISION(1) Q_INVOKABLE QmlMultipart *reshape(QmlMultipart *geometry, QmlPolyline *reshaper);
    Q_REVISION(1)
    Q_INVOKABLE QmlPolyline *extend(
        QmlPolyline *polyline, QmlPolyline *extender, QmlEnums::GeometryExtendOptions extendOptions);
    // Empty polygons are dropped, so the number of results does not tell how many new boundaries
    // were used.
    Q_REVISION(1)
    Q_INVOKABLE QVariantList autoComplete(const QVariant &existingBoundaries, const QVariant &newBoundaries);

    // Null stands for a missing or an empty point, here and in createPointAlong().
    Q_INVOKABLE QmlPoint *labelPoint(QmlPolygon *polygon);
    Q_REVISION(2) Q_INVOKABLE QmlPoint *createPointAlong(QmlPolyline *polyline, double distance);
    Q_INVOKABLE QmlProximityResult *nearestCoordinate(QmlGeometry *geometry, QmlPoint *point);
    Q_INVOKABLE QmlProximityResult *nearestVertex(QmlGeometry *geometry, QmlPoint *point);
    // Null instead of an empty envelope, in the list form below as well.
    Q_REVISION(1) Q_INVOKABLE QmlEnvelope *combineExtents(QmlGeometry *geometry1, QmlGeometry *geometry2);
    Q_REVISION(1) Q_INVOKABLE QmlEnvelope *combineExtentsOfGeometries(const QVariant &geometries);

    Q_INVOKABLE QmlGeometry *project(QmlGeometry *geometry, QmlSpatialReference *spatialReference);
    // With a null transformation this is still not the same call as project(): the core receives
    // the third argument, empty.
    Q_REVISION(2)
    Q_INVOKABLE QmlGeometry *projectWithDatumTransformation(QmlGeometry *geometry,
        QmlSpatialReference *spatialReference, QmlDatumTransformation *datumTransformation);

    // This class accepts a null unit in the geodetic methods and passes it on empty, without
    // choosing one itself.
    Q_INVOKABLE double areaGeodetic(
        QmlGeometry *geometry, QmlAreaUnit *unit, QmlEnums::GeodeticCurveType curveType);
    Q_INVOKABLE double lengthGeodetic(
        QmlGeometry *geometry, QmlLinearUnit *lengthUnit, QmlEnums::GeodeticCurveType curveType);
    Q_INVOKABLE QmlGeometry *densifyGeodetic(QmlGeometry *geometry, double maxSegmentLength,
        QmlLinearUnit *lengthUnit, QmlEnums::GeodeticCurveType curveType);
    Q_INVOKABLE QmlPolygon *bufferGeodetic(QmlGeometry *geometry, double distance, QmlLinearUnit *unit,
        double maxDeviation, QmlEnums::GeodeticCurveType curveType);
    // Every distance reaches the core as the script passes it, 0 included.
    Q_REVISION(1)
    Q_INVOKABLE QVariantList bufferGeodeticOfGeometries(const QVariant &geometries,
        const QList<double> &distances, QmlLinearUnit *unit, double maxDeviation,
        QmlEnums::GeodeticCurveType curveType, bool unionResult);
    // Length and angle have separate units, and either may be null on its own.
    Q_INVOKABLE QmlGeodeticDistanceResult *distanceGeodetic(QmlPoint *point1, QmlPoint *point2,
        QmlLinearUnit *distanceUnit, QmlAngularUnit *azimuthUnit, QmlEnums::GeodeticCurveType curveType);
    // Only the Point elements move; the answer has one entry per point, null where the core gives none.
    Q_INVOKABLE QVariantList moveGeodetic(const QVariant &pointCollection, double distance,
        QmlLinearUnit *distanceUnit, double azimuth, QmlAngularUnit *azimuthUnit,
        QmlEnums::GeodeticCurveType curveType);
    // Script fills a parameter object first and passes it whole; a null one goes to the core as an
    // empty pointer, here and in sectorGeodesic().
    Q_INVOKABLE QmlGeometry *ellipseGeodesic(QmlGeodesicEllipseParameters *parameters);
    Q_INVOKABLE QmlGeometry *sectorGeodesic(QmlGeodesicSectorParameters *parameters);

private:
    // Need not be a slot, since the constructor connects it by member pointer.
    void onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
};
