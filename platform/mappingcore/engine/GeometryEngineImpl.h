#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class AngularUnitImpl;
class DatumTransformationImpl;
class AreaUnitImpl;
class EnvelopeImpl;
class GeodesicEllipseParametersImpl;
class GeodesicSectorParametersImpl;
class GeodeticDistanceResultImpl;
class GeometryImpl;
class LinearUnitImpl;
class MultipartImpl;
class PointImpl;
class PolygonImpl;
class PolylineImpl;
class ProximityResultImpl;
class SpatialReferenceImpl;

// The process-wide geometry engine: relations, set operations, measurement, editing and projection of
// planar geometries, through GEOS (a context per thread) and PROJ. Every operation runs synchronously on the
// calling thread and reports a failure through errorOccurred before it returns.
//
// Rules shared by every operation:
// - A null argument reports "Argument <name> is null" and gives null, false or NaN.
// - Two geometries of different spatial references report an error and give no answer; a missing spatial
//   reference matches any. Results take the first argument's spatial reference, or the next one's when the
//   first has none.
// - An envelope is its rectangle; results of an envelope are polygons. An empty result is null.
// - GEOS carries z but not m: results keep z where GEOS gives it, and m only where the operation is the
//   core's own (setM and its siblings, densify, createPointAlong, nearestCoordinate).
// - Result kinds: intersection answers in the lower dimension of its two arguments (a point of a point,
//   else a multipoint, a polyline, a polygon), unionOf and symmetricDifference in the higher, difference in
//   the first argument's, clip in the geometry's; intersections gives one geometry per dimension present,
//   lowest first.
// - Lists: an empty geometry list reports an error; a buffer distance list shorter than the geometries
//   lends its last distance to the rest, an empty one is an error, and a NaN distance reports an error that
//   names its index while that geometry gets no buffer.
class GeometryEngineImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Geometry = std::shared_ptr<GeometryImpl>;
    using GeometryList = QList<std::shared_ptr<GeometryImpl>>;

    static GeometryEngineImpl *instance();

    // Relations: "geometry1 <relation> geometry2". relate takes a DE-9IM pattern of nine characters from
    // T, F, *, 0, 1 and 2 (t and f too).
    bool equals(const Geometry &geometry1, const Geometry &geometry2);
    bool contains(const Geometry &geometry1, const Geometry &geometry2);
    bool crosses(const Geometry &geometry1, const Geometry &geometry2);
    bool disjoint(const Geometry &geometry1, const Geometry &geometry2);
    bool intersects(const Geometry &geometry1, const Geometry &geometry2);
    bool overlaps(const Geometry &geometry1, const Geometry &geometry2);
    bool touches(const Geometry &geometry1, const Geometry &geometry2);
    bool within(const Geometry &geometry1, const Geometry &geometry2);
    bool relate(const Geometry &geometry1, const Geometry &geometry2, const QString &relation);

    // Set operations.
    Geometry unionOf(const Geometry &geometry1, const Geometry &geometry2);
    Geometry unionOf(const GeometryList &geometries);
    Geometry intersection(const Geometry &geometry1, const Geometry &geometry2);
    GeometryList intersections(const Geometry &geometry1, const Geometry &geometry2);
    Geometry difference(const Geometry &geometry1, const Geometry &geometry2);
    Geometry symmetricDifference(const Geometry &geometry1, const Geometry &geometry2);
    Geometry clip(const Geometry &geometry, const std::shared_ptr<EnvelopeImpl> &envelope);
    // The pieces on the left of the cutter (looking along it) as one geometry, then those on the right;
    // a polygon's piece stays whole with its holes. Nothing when the cutter does not cross the geometry.
    // Polylines and polygons (and envelopes) only.
    GeometryList cut(const Geometry &geometry, const std::shared_ptr<PolylineImpl> &cutter);
    Geometry boundary(const Geometry &geometry);
    Geometry convexHull(const Geometry &geometry);
    // One hull of all the geometries when unionResult, else one per geometry in order.
    GeometryList convexHull(const GeometryList &geometries, bool unionResult);
    // 32 segments per quarter circle. A distance that leaves nothing (0 for a point or line, a negative one
    // eating a polygon) gives null.
    std::shared_ptr<PolygonImpl> buffer(const Geometry &geometry, double distance);
    QList<std::shared_ptr<PolygonImpl>> buffer(
        const GeometryList &geometries, const QList<double> &distances, bool unionResult);

    // Measurement: planar, in the spatial reference's units. area is 0 for points and lines, length is a
    // polygon's perimeter. isSimple of a polygon is OGC validity, of others GEOS's simplicity.
    double area(const Geometry &geometry);
    double length(const Geometry &geometry);
    double distance(const Geometry &geometry1, const Geometry &geometry2);
    bool isSimple(const Geometry &geometry);

    // Editing; each answers a new geometry.
    // Each segment split into equal pieces no longer than maxSegmentLength (a positive number).
    Geometry densify(const Geometry &geometry, double maxSegmentLength);
    // Topology-preserving simplification; removeDegenerateParts drops parts that collapse.
    Geometry generalize(const Geometry &geometry, double maxDeviation, bool removeDegenerateParts);
    // Made valid (GEOS make-valid), in the geometry's own dimension.
    Geometry simplify(const Geometry &geometry);
    // A polyline: GEOS's offset curve (left for a positive distance); a polygon: its buffer. Join styles:
    // mitered a mitre without limit, bevelled, rounded, squared a mitre limited by bevelRatio. flattenError
    // sets the segments per quarter circle, so that arcs stray at most that far (32 when not positive).
    Geometry offset(const Geometry &geometry, double distance,
        Qelvo::TerrikRuntime::GeometryOffsetType offsetType, double bevelRatio, double flattenError);
    // Longitudes (and Web Mercator x) folded into the world around the central meridian; parts that cross
    // the antimeridian are cut there. Geographic and Web Mercator spatial references only.
    Geometry normalizeCentralMeridian(const Geometry &geometry);
    Geometry setM(const Geometry &geometry, double m);
    Geometry setZ(const Geometry &geometry, double z);
    Geometry setZAndM(const Geometry &geometry, double z, double m);
    Geometry removeM(const Geometry &geometry);
    Geometry removeZ(const Geometry &geometry);
    Geometry removeZAndM(const Geometry &geometry);
    // The part of the geometry's boundary between the reshaper's first and last crossing is replaced by the
    // reshaper's run between them. A polygon keeps the larger of the two rings that can result; a polyline
    // crossed only once takes the reshaper's run from the crossing on in place of its own end.
    std::shared_ptr<MultipartImpl> reshape(
        const std::shared_ptr<MultipartImpl> &geometry, const std::shared_ptr<PolylineImpl> &reshaper);
    // The polyline's ends run on along their last segment's direction to the nearest crossing with the
    // extender (RelocateEnds moves the end vertex instead of adding one; DoNotExtendFromStartPoint and
    // DoNotExtendFromEndPoint leave that end alone). null when no end reaches the extender.
    std::shared_ptr<PolylineImpl> extend(const std::shared_ptr<PolylineImpl> &polyline,
        const std::shared_ptr<PolylineImpl> &extender,
        Qelvo::TerrikRuntime::GeometryExtendOptions extendOptions);
    // The faces that the new lines close together with the existing polygons' boundaries, outside every
    // existing polygon.
    QList<std::shared_ptr<PolygonImpl>> autoComplete(
        const GeometryList &existingBoundaries, const GeometryList &newBoundaries);

    // Points and extents.
    std::shared_ptr<PointImpl> labelPoint(const std::shared_ptr<PolygonImpl> &polygon);
    // The point that far along the polyline's parts in order, clamped to its ends.
    std::shared_ptr<PointImpl> createPointAlong(
        const std::shared_ptr<PolylineImpl> &polyline, double distance);
    // The nearest coordinate on the geometry's outline (a polygon's rings); pointIndex is the vertex when the
    // coordinate is one, npos otherwise.
    std::shared_ptr<ProximityResultImpl> nearestCoordinate(
        const Geometry &geometry, const std::shared_ptr<PointImpl> &point);
    std::shared_ptr<ProximityResultImpl> nearestVertex(
        const Geometry &geometry, const std::shared_ptr<PointImpl> &point);
    std::shared_ptr<EnvelopeImpl> combineExtents(const Geometry &geometry1, const Geometry &geometry2);
    std::shared_ptr<EnvelopeImpl> combineExtents(const GeometryList &geometries);

    // Projection with PROJ, normalised to x/y order; z is kept. An envelope's bounds are projected as a
    // region.
    Geometry project(const Geometry &geometry, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    // Through a datum transformation: the geometry to its geographic base, the transformation's steps in
    // order, then into the spatial reference. A transformation whose input is not the geometry's geographic
    // base, or that misses files, reports an error. A null transformation projects as the other form.
    Geometry project(const Geometry &geometry, const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        const std::shared_ptr<DatumTransformationImpl> &datumTransformation);

    // Geodesy on the geometry's own ellipsoid (PROJ's), through GeographicLib; coordinates of a projected
    // reference are taken to its geographic base and results brought back. Curves: Geodesic (Geodesic,
    // GeodesicLine, PolygonArea), Loxodrome (Rhumb, its polygon area), ShapePreserving (each segment split
    // in the geometry's own reference into 64 pieces and measured as geodesics), GreatElliptic (the plane
    // through the centre and both ends) and NormalSection (the plane through the start's normal and the
    // end), both computed as plane sections of the ellipsoid (rules in GeometryEngineGeodesy.cpp): their
    // areas follow each edge in 64 pieces along its curve, measured as geodesics; a great elliptic between
    // antipodal positions, or a normal section to a position on the start's normal, is not defined and
    // reports an error. Azimuths are clockwise from north. A polygon's
    // area counts clockwise rings positive and counter-clockwise ones (holes) negative; points and lines
    // have none.
    double areaGeodetic(const Geometry &geometry, const std::shared_ptr<AreaUnitImpl> &unit,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    double lengthGeodetic(const Geometry &geometry, const std::shared_ptr<LinearUnitImpl> &unit,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    // Each segment split into equal pieces along the curve, none longer than maxSegmentLength; z and m are
    // interpolated along the piece.
    Geometry densifyGeodetic(const Geometry &geometry, double maxSegmentLength,
        const std::shared_ptr<LinearUnitImpl> &unit, Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    // Geodesic: buffered in an azimuthal equidistant projection centred on the geometry's extent, with arcs
    // and edges split so that they stray at most maxDeviation (in unit; not positive: 1/1000 of the
    // distance) from the true ones, then brought back. The other curves: a union of circles of moves along
    // the curve around the vertices, and of their neighbours' hulls (rules at geodesyCurveBuffer). A
    // distance of 0 around a point or line gives null.
    std::shared_ptr<PolygonImpl> bufferGeodetic(const Geometry &geometry, double distance,
        const std::shared_ptr<LinearUnitImpl> &unit, double maxDeviation,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    // One buffer per geometry with its distance (the last distance lends itself to the rest), or their
    // union when unionResult.
    QList<std::shared_ptr<PolygonImpl>> bufferGeodetic(const GeometryList &geometries,
        const QList<double> &distances, const std::shared_ptr<LinearUnitImpl> &unit, double maxDeviation,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType, bool unionResult);
    std::shared_ptr<GeodeticDistanceResultImpl> distanceGeodetic(const std::shared_ptr<PointImpl> &point1,
        const std::shared_ptr<PointImpl> &point2, const std::shared_ptr<LinearUnitImpl> &distanceUnit,
        const std::shared_ptr<AngularUnitImpl> &azimuthUnit,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    // One answer per point, null for an empty one. ShapePreserving moves along the straight line of the
    // point's own reference that leaves it at the azimuth, until its shape-preserving length is the
    // distance.
    QList<std::shared_ptr<PointImpl>> moveGeodetic(const QList<std::shared_ptr<PointImpl>> &points,
        double distance, const std::shared_ptr<LinearUnitImpl> &distanceUnit, double azimuth,
        const std::shared_ptr<AngularUnitImpl> &azimuthUnit,
        Qelvo::TerrikRuntime::GeodeticCurveType curveType);
    // Vertices are direct geodesics from the centre, at the ellipse's radius for each direction.
    Geometry ellipseGeodesic(const std::shared_ptr<GeodesicEllipseParametersImpl> &parameters);
    Geometry sectorGeodesic(const std::shared_ptr<GeodesicSectorParametersImpl> &parameters);

    // Reports an error as the engine does: through errorOccurred, during the call.
    void report(const QString &message);

private:
    GeometryEngineImpl();
    ~GeometryEngineImpl() override;
    friend class GeometryEngineHolder;
};

} // namespace QGVImpl
