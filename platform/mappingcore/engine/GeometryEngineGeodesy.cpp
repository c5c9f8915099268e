/*
 * Measures and builds geometry on the ellipsoid: areas, lengths, distances, moves, densified
 * shapes, buffers, ellipses and sectors, along five kinds of curve. A public method checks its
 * arguments, has geodesyFrame find the ellipsoid and geographic base, projects to longitude and
 * latitude, works through geodesyInverse (two positions to distance and azimuths) and
 * geodesyDirect (start, azimuth and distance to a position), and projects back. Shape-preserving
 * lines instead stay straight in the geometry's own reference and are cut into short geodesics for
 * measuring. Inner work is in metres and degrees, and units are converted at the edges. Failures
 * travel as null, an empty model or NaN. The only state kept between calls is a per-thread cache
 * of ellipsoids.
 */
#include "AngularUnitImpl.h"
#include "AreaUnitImpl.h"
#include "EngineSupport.h"
#include "EnvelopeImpl.h"
#include "GeodesicEllipseParametersImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "GeometryEngineImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/PolygonArea.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QHash>

#include <cmath>
#include <vector>

namespace QGVImpl {

using namespace EngineSupport;
using Qelvo::TerrikRuntime::GeodeticCurveType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Pieces a shape-preserving segment is split into before it is measured as geodesics.
constexpr int s_geodesyShapePieces = 64;

// Size and shape of an ellipsoid, with the radius in metres as PROJ gives it. A default-made one
// is invalid, which is how a failed lookup is passed on.
struct GeodesyEllipsoid
{
    // NaN until PROJ fills it in, so valid() fails on an ellipsoid that was not found.
    double a = qQNaN();
    // Flattening, (a - b) / a; 0 is a sphere.
    double f = 0;
    bool valid() const { return qIsFinite(a) && a > 0; }
};

// The ellipsoid of a spatial reference, from PROJ; each thread keeps the ones it read.
GeodesyEllipsoid geodesyEllipsoid(const SpatialReferenceImpl &reference)
{
    PJ_CONTEXT *context = ProjContext::current();
    // One cache per thread, so lookups need no lock.
    thread_local QHash<QString, GeodesyEllipsoid> s_ellipsoids;
    // The code is the key when there is one; otherwise the whole WKT text is, so two spellings of
    // one reference take two entries.
    const QString key = reference.wkid() > 0 ? QString::number(reference.wkid()) : reference.wkText();
    const auto known = s_ellipsoids.constFind(key);
    if (known != s_ellipsoids.constEnd())
        return *known;
    // Stays invalid if either PROJ step below fails, and is cached in that state too, so a failing
    // reference is not looked up again on each call.
    GeodesyEllipsoid found;
    const ProjObject crs = reference.wkid() > 0 ? ProjContext::crsFromCode(reference.wkid())
                                                : ProjContext::crsFromWkt(reference.wkText());
    if (crs) {
        const ProjObject ellipsoid(proj_get_ellipsoid(context, crs.get()));
        double a = 0, b = 0, inverseFlattening = 0;
        int computed = 0;
        if (ellipsoid
            && proj_ellipsoid_get_parameters(
                context, ellipsoid.get(), &a, &b, &computed, &inverseFlattening)) {
            found.a = a;
            // PROJ gives an inverse flattening of 0 for a sphere, which must not be divided by.
            // For 298.257 the result is about 0.0033528.
            found.f = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
        }
    }
    // Bounds the cache at 64 entries by dropping them all before the next insert. Results are
    // returned by value, so no caller holds a reference into the hash.
    if (s_ellipsoids.size() >= 64)
        s_ellipsoids.clear();
    s_ellipsoids.insert(key, found);
    return found;
}

// A geometry in longitude and latitude degrees, with its ellipsoid and the way back.
struct GeodesyFrame
{
    // The reference the geometry came in, and in which results are handed back.
    std::shared_ptr<SpatialReferenceImpl> own;
    // Shares the pointer in own when that reference is already geographic; the two projection
    // helpers compare the pointers to skip their work.
    std::shared_ptr<SpatialReferenceImpl> geographic;
    GeodesyEllipsoid ellipsoid;
};

// Fills the frame and returns true, or reports the reason and returns false. After false the frame
// may be half filled and must not be used.
bool geodesyFrame(
    GeometryEngineImpl *engine, const std::shared_ptr<SpatialReferenceImpl> &reference, GeodesyFrame *frame)
{
    if (!reference || reference->isEmpty()) {
        engine->report(QStringLiteral("The geometry has no spatial reference for geodetic measures"));
        return false;
    }
    frame->own = reference;
    // A projected reference is measured on the geographic reference it is built on, so the
    // ellipsoid is that of its own datum.
    frame->geographic = reference->isGeographic() ? reference : reference->baseGeographic();
    if (!frame->geographic) {
        engine->report(QStringLiteral("The spatial reference has no geographic base for geodetic measures"));
        return false;
    }
    frame->ellipsoid = geodesyEllipsoid(*frame->geographic);
    if (!frame->ellipsoid.valid()) {
        engine->report(QStringLiteral("PROJ gives no ellipsoid for the spatial reference"));
        return false;
    }
    return true;
}

// The model in the frame's geographic reference; an empty model, with the error reported, when it cannot
// be projected.
GeometryModel geodesyToGeographic(
    GeometryEngineImpl *engine, const GeodesyFrame &frame, const GeometryModel &model)
{
    // Nothing to project when both pointers are the same. An empty model goes back as it is, so
    // callers need only test the result for emptiness.
    if (frame.own == frame.geographic || model.isEmpty())
        return model;
    const auto projected = engine->project(GeometryImpl::create(model, frame.own), frame.geographic);
    return projected ? projected->model() : GeometryModel();
}

// The way back from geodesyToGeographic, with the same contract: an empty result means that the
// projection failed or the input was empty.
GeometryModel geodesyFromGeographic(
    GeometryEngineImpl *engine, const GeodesyFrame &frame, const GeometryModel &model)
{
    if (frame.own == frame.geographic || model.isEmpty())
        return model;
    const auto projected = engine->project(GeometryImpl::create(model, frame.geographic), frame.own);
    return projected ? projected->model() : GeometryModel();
}

bool geodesyCurveSupported(GeometryEngineImpl *engine, GeodeticCurveType curveType)
{
    // There is no default case: a value outside the listed ones drops out of the switch and is
    // reported. A new curve type must be added here and given a branch in geodesyInverse and
    // geodesyDirect, which otherwise treat it as a geodesic.
    switch (curveType) {
    case GeodeticCurveType::GeodeticCurveTypeGeodesic:
    case GeodeticCurveType::GeodeticCurveTypeLoxodrome:
    case GeodeticCurveType::GeodeticCurveTypeGreatElliptic:
    case GeodeticCurveType::GeodeticCurveTypeNormalSection:
    case GeodeticCurveType::GeodeticCurveTypeShapePreserving:
        return true;
    }
    engine->report(
        QStringLiteral("The geodetic curve type %1 is not supported by this core").arg(int(curveType)));
    return false;
}

// True for the two curves that GeodesySection handles. They have no GeographicLib solver here, and
// unlike the others they can be undefined between two positions.
bool geodesyPlaneSection(GeodeticCurveType curveType)
{
    return curveType == GeodeticCurveType::GeodeticCurveTypeGreatElliptic
        || curveType == GeodeticCurveType::GeodeticCurveTypeNormalSection;
}

// A vector in earth-centred axes, used for positions in metres as well as for unit directions.
struct GeodesyVec
{
    double x = 0, y = 0, z = 0;
};

GeodesyVec operator+(const GeodesyVec &p, const GeodesyVec &q)
{
    return { p.x + q.x, p.y + q.y, p.z + q.z };
}
GeodesyVec operator-(const GeodesyVec &p, const GeodesyVec &q)
{
    return { p.x - q.x, p.y - q.y, p.z - q.z };
}
GeodesyVec operator*(const GeodesyVec &p, double k)
{
    return { p.x * k, p.y * k, p.z * k };
}
double geodesyDot(const GeodesyVec &p, const GeodesyVec &q)
{
    return p.x * q.x + p.y * q.y + p.z * q.z;
}
double geodesyNorm(const GeodesyVec &p)
{
    return std::sqrt(geodesyDot(p, p));
}
// Right-handed, so swapping the arguments flips the sign. The sections do not rely on that sign,
// since they orient their directions afterwards.
GeodesyVec geodesyCross(const GeodesyVec &p, const GeodesyVec &q)
{
    return { p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x };
}

// A curve the plane cuts from the ellipsoid: the great elliptic (the plane through the centre, the start
// and the end or the start's direction) and the normal section (the plane through the start's normal and
// the end or the start's direction). Its positions are found by angle about the plane's point nearest the
// ellipsoid's centre, which lies inside the cut (u towards the start, v a quarter turn on, the way the
// curve is followed), and its lengths by chords, refined from n to 2n chords (Richardson).
struct GeodesySection
{
    GeodesyEllipsoid ellipsoid;
    // Semi-minor axis, a * (1 - f), in the unit of a.
    double b = 0;
    // Unit normal of the cutting plane.
    GeodesyVec normal;
    // The plane's point nearest the ellipsoid's centre. For a great elliptic it is the centre
    // itself, up to rounding; for a normal section it is usually a little off it.
    GeodesyVec origin;
    // Unit vector from origin towards the start, so the start is at angle 0.
    GeodesyVec u;
    // Unit vector in the plane at right angles to u. Its sign decides which way the angle grows.
    GeodesyVec v;
};

// Earth-centred position of a longitude and latitude at height 0. The vertex's own z is ignored,
// so the point lies on the ellipsoid, as the section formulas need.
GeodesyVec geodesyEcef(const GeodesyEllipsoid &ellipsoid, const Vertex &position)
{
    const GeographicLib::Geocentric earth(ellipsoid.a, ellipsoid.f);
    GeodesyVec p;
    // GeographicLib takes latitude before longitude, the reverse of the vertex order.
    earth.Forward(position.y, position.x, 0, p.x, p.y, p.z);
    return p;
}

// The surface normal at a position (longitude, latitude in degrees).
GeodesyVec geodesyUp(const Vertex &position)
{
    const double lat = position.y * M_PI / 180, lon = position.x * M_PI / 180;
    return { std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat) };
}

// Unit vector to the east. It depends on the longitude alone, so it is defined at the poles too,
// where the stored longitude picks the direction.
GeodesyVec geodesyEast(const Vertex &position)
{
    const double lon = position.x * M_PI / 180;
    return { -std::sin(lon), std::cos(lon), 0 };
}

// Unit vector to the north in the tangent plane. With geodesyEast and geodesyUp it makes the
// right-handed local frame in which azimuths are turned into vectors and back.
GeodesyVec geodesyNorth(const Vertex &position)
{
    const double lat = position.y * M_PI / 180, lon = position.x * M_PI / 180;
    return { -std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat) };
}

// False for a plane that is not one (both ends and the centre or the normal in a line).
bool geodesySection(const GeodesyEllipsoid &ellipsoid, const GeodesyVec &start, const GeodesyVec &normal,
    const GeodesyVec &towards, GeodesySection *section)
{
    // The caller's normal is an unscaled cross product, so its length shows how well the two
    // directions define a plane.
    const double length = geodesyNorm(normal);
    // The limit scales with the inputs, because the cross product does. Written as a negated
    // comparison so that a NaN length is refused as well.
    if (!(length > 1e-9 * geodesyNorm(start) * qMax(1.0, geodesyNorm(towards))))
        return false;
    section->ellipsoid = ellipsoid;
    section->b = ellipsoid.a * (1 - ellipsoid.f);
    section->normal = normal * (1 / length);
    // The start's component along the unit normal, which is the foot of the perpendicular from the
    // centre to the plane.
    section->origin = section->normal * geodesyDot(section->normal, start);
    const GeodesyVec radial = start - section->origin;
    section->u = radial * (1 / geodesyNorm(radial));
    section->v = geodesyCross(section->normal, section->u);
    // Turns v to the side of the target or of the leaving direction, so that growing angles follow
    // the curve the way it was asked for.
    if (geodesyDot(section->v, towards) < 0)
        section->v = section->v * -1;
    return true;
}

GeodesyVec geodesySectionAt(const GeodesySection &s, double theta)
{
    // Unit direction of the ray from the section's origin at this angle.
    const GeodesyVec d = s.u * std::cos(theta) + s.v * std::sin(theta);
    const GeodesyVec &o = s.origin;
    const double a2 = s.ellipsoid.a * s.ellipsoid.a, b2 = s.b * s.b;
    // Putting o + r * d into the ellipsoid's equation gives qa * r^2 + qb * r + qc = 0, solved
    // below for r, the distance from the origin to the surface.
    const double qa = (d.x * d.x + d.y * d.y) / a2 + d.z * d.z / b2;
    const double qb = 2 * ((o.x * d.x + o.y * d.y) / a2 + o.z * d.z / b2);
    const double qc = (o.x * o.x + o.y * o.y) / a2 + o.z * o.z / b2 - 1;
    // The origin is inside the ellipsoid, so qc is negative and exactly one root is positive: the
    // one with the plus sign. The qMax keeps rounding from putting a negative number under the
    // root. On a sphere cut through its centre, qb is 0 and r comes out as a.
    const double r = (-qb + std::sqrt(qMax(0.0, qb * qb - 4 * qa * qc))) / (2 * qa);
    return o + d * r;
}

// The length (metres) from angle 0 to theta, negative for a negative theta.
double geodesySectionLength(const GeodesySection &s, double theta)
{
    // Chords are spread at 8192 to a full turn with a floor of 64, which covers angles up to about
    // 2.8 degrees. A quarter turn gets 2048 coarse and 4096 fine chords.
    const int coarse = qMax(64, int(std::ceil(qAbs(theta) / (2 * M_PI) * 8192)));
    // Sum of straight chords between positions at equal angles. It is positive whichever sign
    // theta has.
    const auto chords = [&s, theta](int pieces) {
        double total = 0;
        GeodesyVec previous = geodesySectionAt(s, 0);
        for (int i = 1; i <= pieces; ++i) {
            const GeodesyVec next = geodesySectionAt(s, theta * i / pieces);
            total += geodesyNorm(next - previous);
            previous = next;
        }
        return total;
    };
    // Doubling the chords cuts the error of the sum to about a quarter, so this mix cancels it.
    // With the sums short by 4e and e, (4(L - e) - (L - 4e)) / 3 gives L.
    const double length = (4 * chords(2 * coarse) - chords(coarse)) / 3;
    // The sign is put back so that length keeps growing with theta through 0, which the Newton
    // steps in geodesySectionDirect need for negative distances.
    return theta < 0 ? -length : length;
}

// The azimuth (degrees) of the curve at angle theta, followed the way theta grows.
double geodesySectionAzimuth(const GeodesySection &s, double theta)
{
    const GeodesyVec at = geodesySectionAt(s, theta);
    // Gradient of the ellipsoid's equation, which points along the surface normal; its length does
    // not matter here.
    const GeodesyVec gradient { at.x / (s.ellipsoid.a * s.ellipsoid.a),
        at.y / (s.ellipsoid.a * s.ellipsoid.a), at.z / (s.b * s.b) };
    // At right angles to both the plane's normal and the surface normal, so it lies along the
    // curve, but it may point either way.
    GeodesyVec tangent = geodesyCross(s.normal, gradient);
    // A small step across the position, used only to choose the tangent's sign. The direction
    // itself comes from the exact cross product and not from this difference.
    const GeodesyVec step = geodesySectionAt(s, theta + 1e-6) - geodesySectionAt(s, theta - 1e-6);
    if (geodesyDot(tangent, step) < 0)
        tangent = tangent * -1;
    const GeographicLib::Geocentric earth(s.ellipsoid.a, s.ellipsoid.f);
    Vertex position;
    double height = 0;
    // The position is needed again in longitude and latitude, because the east and north
    // directions are those at this point and not at the start.
    earth.Reverse(at.x, at.y, at.z, position.y, position.x, height);
    // East part before north part gives degrees clockwise from north, between -180 and 180. A
    // tangent pointing due east gives atan2(1, 0), which is 90. The tangent's length cancels out.
    return std::atan2(geodesyDot(tangent, geodesyEast(position)), geodesyDot(tangent, geodesyNorth(position)))
        * 180 / M_PI;
}

// The great elliptic or normal section from one position to another; false when the plane is not
// defined (antipodal ends of a great elliptic, an end on the start's normal).
bool geodesySectionInverse(const GeodesyEllipsoid &ellipsoid, GeodeticCurveType curveType, const Vertex &from,
    const Vertex &to, double *distance, double *azimuth1, double *azimuth2)
{
    // Both ends go to earth-centred coordinates first; longitudes that differ by a full turn then
    // become the same point.
    const GeodesyVec p1 = geodesyEcef(ellipsoid, from);
    const GeodesyVec p2 = geodesyEcef(ellipsoid, to);
    // Ends less than a nanometre apart count as one: distance 0 and azimuths 0, returned as a
    // success. Without this the plane below would have no usable normal and equal points would be
    // taken for an undefined curve.
    if (geodesyNorm(p2 - p1) < 1e-9) {
        *distance = 0;
        *azimuth1 = *azimuth2 = 0;
        return true;
    }
    // The great elliptic's plane holds the centre and both ends. The normal section's holds the
    // start's surface normal and the chord, so it generally changes when the ends are swapped.
    const GeodesyVec normal = curveType == GeodeticCurveType::GeodeticCurveTypeGreatElliptic
        ? geodesyCross(p1, p2)
        : geodesyCross(geodesyUp(from), p2 - p1);
    GeodesySection section;
    if (!geodesySection(ellipsoid, p1, normal, p2 - p1, &section))
        return false;
    const GeodesyVec end = p2 - section.origin;
    // The end's angle from the start, seen from the section's origin. It is at most half a turn,
    // so the shorter way round is measured.
    double theta = std::atan2(geodesyDot(end, section.v), geodesyDot(end, section.u));
    // v already points to the end's side, so a negative angle comes from rounding. Mirroring v
    // keeps the angle and the direction of travel in step.
    if (theta < 0) {
        section.v = section.v * -1;
        theta = -theta;
    }
    *distance = geodesySectionLength(section, theta);
    *azimuth1 = geodesySectionAzimuth(section, 0);
    *azimuth2 = geodesySectionAzimuth(section, theta);
    return true;
}

// The position that far (metres, may be negative) along the great elliptic or normal section that leaves
// the start at the azimuth (degrees).
Vertex geodesySectionDirect(const GeodesyEllipsoid &ellipsoid, GeodeticCurveType curveType,
    const Vertex &from, double azimuth, double distance)
{
    // Solves the opposite task to geodesySectionInverse: the plane comes from the leaving
    // direction, and the angle is then searched until the curve's length matches the distance.
    const GeodesyVec p1 = geodesyEcef(ellipsoid, from);
    const double alpha = azimuth * M_PI / 180;
    // Unit tangent at the start: azimuth 0 gives north and 90 gives east.
    const GeodesyVec tangent = geodesyEast(from) * std::sin(alpha) + geodesyNorth(from) * std::cos(alpha);
    const GeodesyVec normal = curveType == GeodeticCurveType::GeodeticCurveTypeGreatElliptic
        ? geodesyCross(p1, tangent)
        : geodesyCross(geodesyUp(from), tangent);
    GeodesySection section;
    Vertex to = from;
    // The section is made even for a distance of 0, but the start is returned in either case.
    if (!geodesySection(ellipsoid, p1, normal, tangent, &section) || distance == 0)
        return to;
    // Newton on the angle: length grows with it at the curve's speed there.
    double theta = distance / ellipsoid.a;
    // Starts from distance / a, which is exact on a sphere cut through its centre, so on a
    // slightly flattened ellipsoid few steps are needed. It stops within a nanometre or after 12
    // steps.
    for (int i = 0; i < 12; ++i) {
        const double error = distance - geodesySectionLength(section, theta);
        if (qAbs(error) < 1e-9)
            break;
        // Metres of curve per radian at the current angle, from a central difference over 2e-6
        // radians.
        const double speed
            = geodesyNorm(geodesySectionAt(section, theta + 1e-6) - geodesySectionAt(section, theta - 1e-6))
            / 2e-6;
        theta += error / speed;
    }
    const GeodesyVec at = geodesySectionAt(section, theta);
    const GeographicLib::Geocentric earth(ellipsoid.a, ellipsoid.f);
    double height = 0;
    // Writes only latitude and longitude; to began as a copy of the start, so its other values
    // stay.
    earth.Reverse(at.x, at.y, at.z, to.y, to.x, height);
    return to;
}

// Distance (metres) and azimuths (degrees) from one position to another along the curve; positions are
// (longitude, latitude). Shape-preserving pieces are measured by the caller.
void geodesyInverse(const GeodesyEllipsoid &ellipsoid, GeodeticCurveType curveType, const Vertex &from,
    const Vertex &to, double *distance, double *azimuth1, double *azimuth2)
{
    // A loxodrome keeps one azimuth all the way, so the single value from Rhumb is given for both
    // ends.
    if (curveType == GeodeticCurveType::GeodeticCurveTypeLoxodrome) {
        const GeographicLib::Rhumb rhumb(ellipsoid.a, ellipsoid.f);
        double azimuth = 0;
        rhumb.Inverse(from.y, from.x, to.y, to.x, *distance, azimuth);
        *azimuth1 = azimuth;
        *azimuth2 = azimuth;
        return;
    }
    if (geodesyPlaneSection(curveType)) {
        // NaN in all three results tells the caller that no curve is defined. Nothing is reported
        // here, so a caller that needs the error text must test for NaN and report it.
        if (!geodesySectionInverse(ellipsoid, curveType, from, to, distance, azimuth1, azimuth2))
            *distance = *azimuth1 = *azimuth2 = qQNaN();
        return;
    }
    // Reached for every type not handled above. Shape-preserving lines would be measured as one
    // geodesic here, which is why callers cut them into pieces first.
    const GeographicLib::Geodesic geodesic(ellipsoid.a, ellipsoid.f);
    // Both azimuths point forward along the path; the second is the heading on arrival and not the
    // bearing back.
    geodesic.Inverse(from.y, from.x, to.y, to.x, *distance, *azimuth1, *azimuth2);
}

// The position that far (metres) from the start along the azimuth (degrees).
Vertex geodesyDirect(const GeodesyEllipsoid &ellipsoid, GeodeticCurveType curveType, const Vertex &from,
    double azimuth, double distance)
{
    // Starts as a copy so that z and m of the start are carried along; the solvers set only x and
    // y.
    Vertex to = from;
    if (curveType == GeodeticCurveType::GeodeticCurveTypeLoxodrome) {
        const GeographicLib::Rhumb rhumb(ellipsoid.a, ellipsoid.f);
        rhumb.Direct(from.y, from.x, azimuth, distance, to.y, to.x);
    } else if (geodesyPlaneSection(curveType)) {
        to = geodesySectionDirect(ellipsoid, curveType, from, azimuth, distance);
        to.z = from.z;
        to.m = from.m;
    } else {
        const GeographicLib::Geodesic geodesic(ellipsoid.a, ellipsoid.f);
        geodesic.Direct(from.y, from.x, azimuth, distance, to.y, to.x);
    }
    return to;
}

// Linear mix of all four values: t = 0 gives a and t = 1 gives b. It follows the straight line of
// whatever coordinates the vertices are in, so from x = 10 to x = 20 with t = 0.25 it gives 12.5.
Vertex geodesyBetween(const Vertex &a, const Vertex &b, double t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.m + (b.m - a.m) * t };
}

// A segment of the geometry's own reference split into equal pieces there, in geographic positions.
GeometryModel::Path geodesyShapeRun(
    GeometryEngineImpl *engine, const GeodesyFrame &frame, const Vertex &a, const Vertex &b, int pieces)
{
    // Holds pieces + 1 vertices, both ends included: 65 for 64 pieces.
    GeometryModel::Path run;
    for (int i = 0; i <= pieces; ++i)
        run.append(geodesyBetween(a, b, double(i) / pieces));
    // The split is done before the projection. Splitting afterwards would follow a line straight
    // in degrees and not the one drawn in the geometry's own reference.
    const GeometryModel geographic
        = geodesyToGeographic(engine, frame, GeometryModel::polyline({ run }, false, false));
    // Empty when the projection failed, since value(0) gives a default path for a missing part.
    // Callers check the size.
    return geographic.parts().value(0);
}

// A run's length in metres along the curve; runs are in geographic positions, except shape-preserving ones,
// which are in the geometry's own reference. NaN when a piece cannot be projected (reported).
double geodesyRunLength(GeometryEngineImpl *engine, const GeodesyFrame &frame, GeodeticCurveType curveType,
    const GeometryModel::Path &run)
{
    // A run of one vertex or none has no segments and measures 0.
    double total = 0;
    for (int i = 1; i < run.size(); ++i) {
        double distance = 0, azimuth1 = 0, azimuth2 = 0;
        if (curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving) {
            const GeometryModel::Path pieces
                = geodesyShapeRun(engine, frame, run.at(i - 1), run.at(i), s_geodesyShapePieces);
            // Fewer or more vertices than were sent means that the projection did not keep them
            // all, so the pieces cannot be summed.
            if (pieces.size() != s_geodesyShapePieces + 1)
                return qQNaN();
            for (int j = 1; j < pieces.size(); ++j) {
                // Each short piece is measured as a geodesic, so the sum follows the bent image of
                // the straight segment.
                geodesyInverse(frame.ellipsoid, GeodeticCurveType::GeodeticCurveTypeGeodesic,
                    pieces.at(j - 1), pieces.at(j), &distance, &azimuth1, &azimuth2);
                total += distance;
            }
            continue;
        }
        // An undefined plane section gives NaN here, which then carries through the total to the
        // caller.
        geodesyInverse(frame.ellipsoid, curveType, run.at(i - 1), run.at(i), &distance, &azimuth1, &azimuth2);
        total += distance;
    }
    return total;
}

// A missing unit means degrees.
double geodesyRadians(const std::shared_ptr<AngularUnitImpl> &unit, double value)
{
    return unit ? unit->toRadians(value) : value * M_PI / 180;
}

// A missing unit means metres.
double geodesyMeters(const std::shared_ptr<LinearUnitImpl> &unit, double value)
{
    return unit ? unit->toMeters(value) : value;
}

// The ellipse's radius (same unit as its semi-axes) at an angle (radians) from its first axis.
double geodesyEllipseRadius(double semiAxis1, double semiAxis2, double angle)
{
    // Polar form of the ellipse about its centre. With semi-axes 300 and 100, angle 0 gives 300 *
    // 100 / 100 = 300, and a quarter turn gives 300 * 100 / 300 = 100.
    const double c = semiAxis2 * std::cos(angle);
    const double s = semiAxis1 * std::sin(angle);
    const double denominator = std::sqrt(c * c + s * s);
    // The denominator is 0 when both semi-axes are, or when one is and the angle lies along the
    // other; the radius is then 0 and not NaN.
    return denominator > 0 ? semiAxis1 * semiAxis2 / denominator : 0;
}

// A shape-preserving move: along the straight line of the geometry's own reference that leaves the start
// at the azimuth (its direction there found from a 10 m geodesic step), as far along it as its
// shape-preserving length (pieces measured as geodesics) makes the distance; a negative distance goes
// the other way. Secant steps on the line's parameter.
Vertex geodesyShapeMove(GeometryEngineImpl *engine, const GeodesyFrame &frame, const Vertex &start,
    double azimuth, double meters, bool *ok)
{
    *ok = false;
    // The start is projected even for a distance of 0, so a point that cannot be projected is a
    // failure in that case as well.
    const GeometryModel geographic = geodesyToGeographic(engine, frame, GeometryModel::point(start));
    if (geographic.isEmpty())
        return start;
    *ok = meters == 0;
    if (*ok)
        return start;
    // Steps of 10 m ahead and behind: their difference is the line's direction there, free of the
    // geodesic's curvature.
    const double stepLength = 10;
    // A negative distance becomes a positive one with the heading turned round, so that the search
    // below deals only with lengths of 0 or more.
    const double heading = meters < 0 ? azimuth + 180 : azimuth;
    const Vertex ahead = geodesyDirect(frame.ellipsoid, GeodeticCurveType::GeodeticCurveTypeGeodesic,
        geographic.firstVertex(), heading, stepLength);
    const Vertex behind = geodesyDirect(frame.ellipsoid, GeodeticCurveType::GeodeticCurveTypeGeodesic,
        geographic.firstVertex(), heading + 180, stepLength);
    // Both points go back in one call and keep their order: index 0 is ahead and index 1 is
    // behind.
    const GeometryModel back
        = geodesyFromGeographic(engine, frame, GeometryModel::multipoint({ ahead, behind }, false, false));
    const GeometryModel::Path ends = back.parts().value(0);
    if (ends.size() != 2)
        return start;
    const double dx = ends.at(0).x - ends.at(1).x, dy = ends.at(0).y - ends.at(1).y;
    // Units of the reference per metre on the ground near the start. The points are 20 m apart, so
    // a gap of 25 units gives 1.25 units per metre.
    const double perMeter = std::hypot(dx, dy) / (2 * stepLength);
    // Both points may land on one spot or at infinity; then there is no direction to follow.
    if (!(perMeter > 0) || !qIsFinite(perMeter))
        return start;
    // The metres cancel out, leaving a vector of length 1 in the reference's units, so t in endAt
    // is a plain distance in those units.
    const double ux = dx / (perMeter * 2 * stepLength), uy = dy / (perMeter * 2 * stepLength);
    const double wanted = qAbs(meters);
    // Position t units along the straight line, with z and m kept from the start.
    const auto endAt = [&](double t) {
        Vertex end = start;
        end.x += ux * t;
        end.y += uy * t;
        return end;
    };
    // Ground length of the line up to t. Each call projects 65 positions, so the number of search
    // steps matters for speed.
    const auto lengthTo = [&](double t) {
        return geodesyRunLength(
            engine, frame, GeodeticCurveType::GeodeticCurveTypeShapePreserving, { start, endAt(t) });
    };
    // The first point of the secant is known without measuring: length 0 at parameter 0.
    double t0 = 0, l0 = 0;
    // First guess by the local scale: 1000 m at 1.25 units per metre gives t = 1250.
    double t1 = wanted * perMeter;
    double l1 = lengthTo(t1);
    // The tolerance is a nanometre plus a share of the distance, because on long lines rounding
    // alone exceeds a fixed nanometre. A length that is not finite ends the search at once.
    for (int i = 0; i < 30 && qIsFinite(l1) && qAbs(l1 - wanted) > 1e-9 + 1e-14 * wanted; ++i) {
        // Two equal lengths would make the division below one by zero.
        if (l1 == l0)
            break;
        // Secant step. With 1000 m wanted and t1 = 1250 measuring 990 m from t0 = 0, the next
        // guess is 1250 + 10 * 1250 / 990, about 1262.6.
        const double t2 = t1 + (wanted - l1) * (t1 - t0) / (l1 - l0);
        t0 = t1;
        l0 = l1;
        t1 = t2;
        l1 = lengthTo(t1);
    }
    // A piece that could not be projected leaves NaN here; ok is still false at this point.
    if (!qIsFinite(l1))
        return start;
    *ok = true;
    return endAt(t1);
}

// A buffer whose distances are measured along loxodromes, great elliptics or normal sections (worked in
// longitude and latitude of the geographic base) or shape-preserving lines (worked in the geometry's own
// reference): the union of a
// "circle" around every vertex, of the hull of each pair of neighbouring circles and, for a polygon, of
// the polygon; a negative distance takes that union around the rings from the polygon. The parts are
// first split along their own curve into pieces no longer than the distance (at most 4096 vertices in
// all). A circle's vertices are moves of the distance along the curve at equal azimuths, as many as keep
// a chord within the deviation of a true circle of that radius (16 to 1024). Null for a point or line
// with no positive distance.
std::shared_ptr<PolygonImpl> geodesyCurveBuffer(GeometryEngineImpl *engine, const GeodesyFrame &frame,
    const GeometryModel &own, double meters, double deviation, GeodeticCurveType curveType)
{
    // Wider than its name: true for every curve type except shape-preserving, so it also covers
    // great elliptics and normal sections. It stands for working in longitude and latitude.
    const bool loxodrome = curveType != GeodeticCurveType::GeodeticCurveTypeShapePreserving;
    const GeometryModel model = polygonOfEnvelope(own);
    const bool polygon = model.type() == GeometryType::GeometryTypePolygon;
    const double radius = qAbs(meters);
    // Without a distance a point or line has no area to return, while a polygon is given back as
    // its own buffer further down.
    if (!(radius > 0) && !polygon)
        return nullptr;
    // The reference that all circles, hulls and unions below are made in. Mixing it with the other
    // one would combine unlike coordinates.
    const auto working = loxodrome ? frame.geographic : frame.own;
    const GeometryModel shape = loxodrome ? geodesyToGeographic(engine, frame, model) : model;
    if (shape.isEmpty())
        return nullptr;
    // Returns the polygon in its own reference, untouched by any round trip through the geographic
    // one.
    if (!(radius > 0))
        return std::make_shared<PolygonImpl>(model, frame.own);
    // The length of a piece and a position along it, in the working coordinates.
    const auto pieceLength = [&](const Vertex &a, const Vertex &b) {
        if (loxodrome) {
            double length = 0, azimuth1 = 0, azimuth2 = 0;
            geodesyInverse(frame.ellipsoid, curveType, a, b, &length, &azimuth1, &azimuth2);
            return length;
        }
        return geodesyRunLength(engine, frame, curveType, { a, b });
    };
    // Takes the length already measured by pieceLength. Shape-preserving lines ignore it and use
    // equal shares of the straight line.
    const auto along = [&](const Vertex &a, const Vertex &b, double t, double length) {
        if (!loxodrome)
            return geodesyBetween(a, b, t);
        double ignored = 0, azimuth = 0, end = 0;
        geodesyInverse(frame.ellipsoid, curveType, a, b, &ignored, &azimuth, &end);
        return geodesyDirect(frame.ellipsoid, curveType, a, azimuth, length * t);
    };
    QVector<GeometryModel::Path> runs = segmentRuns(shape);
    // Each point becomes a run of its own, so no hull is drawn between separate points of a
    // multipoint.
    if (model.dimension() == 0) {
        runs.clear();
        for (const GeometryModel::Path &part : shape.parts())
            for (const Vertex &v : part)
                runs.append({ v });
    }
    double total = 0;
    for (const GeometryModel::Path &run : qAsConst(runs))
        for (int i = 1; i < run.size(); ++i)
            total += pieceLength(run.at(i - 1), run.at(i));
    // One undefined or unprojectable segment makes the whole sum NaN, so it is caught here before
    // any circle is made.
    if (!qIsFinite(total))
        return nullptr;
    // Keeps long, narrow buffers affordable: 1000 km of line with a 100 m radius gets a spacing of
    // about 244 m in place of 100 m.
    const double spacing = qMax(radius, total / 4096);
    // A chord spanning the angle c strays r * (1 - cos(c / 2)) from its circle, solved here for c.
    // A radius of 1000 m and a deviation of 1 m give about 0.0894 radians, hence 71 directions
    // below. A radius no larger than the deviation leads to 16.
    const double chordAngle = radius > deviation ? 2 * std::acos(1 - deviation / radius) : M_PI / 8;
    const int directions = int(qBound(16.0, std::ceil(2 * M_PI / chordAngle), 1024.0));
    // Vertices of one circle, clockwise from north. ok is shared across the circles and must be
    // true on entry; the first failed move clears it and ends the loop.
    const auto circle = [&](const Vertex &centre, bool *ok) {
        GeometryModel::Path ring;
        for (int k = 0; k < directions && *ok; ++k) {
            const double azimuth = 360.0 * k / directions;
            if (loxodrome) {
                ring.append(geodesyDirect(frame.ellipsoid, curveType, centre, azimuth, radius));
            } else {
                bool moved = false;
                ring.append(geodesyShapeMove(engine, frame, centre, azimuth, radius, &moved));
                *ok = moved;
            }
        }
        return ring;
    };
    GeometryEngineImpl::GeometryList pieces;
    bool ok = true;
    for (const GeometryModel::Path &run : qAsConst(runs)) {
        // Starts empty for each run, so circles of separate parts are never joined by a hull.
        GeometryModel::Path previous;
        for (int i = 0; i < run.size() && ok; ++i) {
            // The first vertex is its own centre. For each later one, the centres run along the
            // segment up to and including that vertex; the segment's start already has its circle.
            QVector<Vertex> centres { run.at(i) };
            if (i > 0) {
                const double length = pieceLength(run.at(i - 1), run.at(i));
                // At least one piece, so a repeated vertex with length 0 still gets its circle.
                const int count = qMax(1, int(std::ceil(length / spacing)));
                centres.clear();
                for (int j = 1; j <= count; ++j)
                    centres.append(along(run.at(i - 1), run.at(i), double(j) / count, length));
            }
            for (const Vertex &centre : qAsConst(centres)) {
                const GeometryModel::Path ring = circle(centre, &ok);
                if (!ok)
                    break;
                // The first circle goes in by itself, which is all that a run of one vertex gives.
                if (previous.isEmpty()) {
                    pieces.append(made(GeometryModel::polygon({ ring }, false, false), working));
                } else {
                    // The hull of two neighbouring circles also fills the strip between them. Both
                    // are inside it, so later circles need not be added by themselves.
                    const auto hull = engine->convexHull(
                        made(GeometryModel::multipoint(previous + ring, false, false), working));
                    if (hull)
                        pieces.append(hull);
                }
                previous = ring;
            }
        }
    }
    if (!ok || pieces.isEmpty()) {
        engine->report(QStringLiteral("The buffer's circles cannot be placed in the spatial reference"));
        return nullptr;
    }
    // The hulls cover only a band along the rings, so an outward buffer needs the polygon itself
    // to fill the inside.
    if (polygon && meters > 0)
        pieces.append(made(shape, working));
    Geometry result = engine->unionOf(pieces);
    // For a negative distance the band is cut from the polygon, which leaves what is at least the
    // distance away from its rings.
    if (result && polygon && meters < 0)
        result = engine->difference(made(shape, working), result);
    // A negative distance that uses up the whole polygon ends here with null, and nothing is
    // reported in this function.
    if (!result || result->isEmpty() || result->geometryType() != GeometryType::GeometryTypePolygon)
        return nullptr;
    const GeometryModel back
        = loxodrome ? geodesyFromGeographic(engine, frame, result->model()) : result->model();
    if (back.isEmpty())
        return nullptr;
    return std::make_shared<PolygonImpl>(back, frame.own);
}

} // namespace

// Sums signed ring areas. Every curve type except the loxodrome is first turned into rings of
// close vertices or plain corners that can be measured as geodesic polygons.
double GeometryEngineImpl::areaGeodetic(
    const Geometry &geometry, const std::shared_ptr<AreaUnitImpl> &unit, GeodeticCurveType curveType)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, unit.get(), "unit")
        || !geodesyCurveSupported(this, curveType))
        return qQNaN();
    const GeometryModel shape = polygonOfEnvelope(geometry->model());
    // Points and lines have an area of 0, which is a result and not an error.
    if (shape.type() != GeometryType::GeometryTypePolygon || shape.isEmpty())
        return 0;
    GeodesyFrame frame;
    if (!geodesyFrame(this, geometry->spatialReference(), &frame))
        return qQNaN();
    QVector<GeometryModel::Path> rings = shape.parts();
    if (curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving) {
        // The rings as the reference draws them, measured as geodesics between close vertices.
        QVector<GeometryModel::Path> dense;
        for (const GeometryModel::Path &ring : qAsConst(rings)) {
            GeometryModel::Path path;
            for (int i = 0; i < ring.size(); ++i) {
                // The index wraps round, so the last vertex is joined to the first; rings do not
                // repeat their closing vertex.
                const GeometryModel::Path pieces = geodesyShapeRun(
                    this, frame, ring.at(i), ring.at((i + 1) % ring.size()), s_geodesyShapePieces);
                if (pieces.isEmpty())
                    return qQNaN();
                // The last position of a run is the first of the next edge, so it is dropped to
                // keep repeated vertices out. Each edge adds 64 vertices.
                path += pieces.mid(0, pieces.size() - 1);
            }
            dense.append(path);
        }
        rings = dense;
        // Only the local copy of the parameter changes. The dense rings are already in longitude
        // and latitude, so the branches below must treat them as geodesic rings.
        curveType = GeodeticCurveType::GeodeticCurveTypeGeodesic;
    } else {
        const GeometryModel geographic = geodesyToGeographic(this, frame, shape);
        if (geographic.isEmpty())
            return qQNaN();
        rings = geographic.parts();
    }
    if (geodesyPlaneSection(curveType)) {
        // Each edge followed along its curve in close positions, the ring between them measured as
        // geodesics (which stray from the curve by far less than a millimetre there).
        for (GeometryModel::Path &ring : rings) {
            GeometryModel::Path path;
            for (int i = 0; i < ring.size(); ++i) {
                const Vertex &a = ring.at(i);
                const Vertex &b = ring.at((i + 1) % ring.size());
                double length = 0, azimuth1 = 0, azimuth2 = 0;
                // Gives the azimuth and length from which the edge's inner positions are placed.
                geodesyInverse(frame.ellipsoid, curveType, a, b, &length, &azimuth1, &azimuth2);
                if (qIsNaN(length)) {
                    report(QStringLiteral("The curve between antipodal positions is not defined"));
                    return qQNaN();
                }
                path.append(a);
                // From 1 to 63: a is already in the path, and b is added as the start of the next
                // edge.
                for (int j = 1; j < s_geodesyShapePieces; ++j)
                    path.append(geodesyDirect(
                        frame.ellipsoid, curveType, a, azimuth1, length * j / s_geodesyShapePieces));
            }
            ring = path;
        }
        // The dense ring now stands for the curve, so the sum below takes the geodesic branch.
        curveType = GeodeticCurveType::GeodeticCurveTypeGeodesic;
    }
    double total = 0;
    for (const GeometryModel::Path &ring : qAsConst(rings)) {
        double perimeter = 0, area = 0;
        if (curveType == GeodeticCurveType::GeodeticCurveTypeLoxodrome) {
            const GeographicLib::Rhumb rhumb(frame.ellipsoid.a, frame.ellipsoid.f);
            GeographicLib::PolygonAreaRhumb polygon(rhumb);
            for (const Vertex &v : ring)
                polygon.AddPoint(v.y, v.x);
            // The arguments ask for the normal ring direction and a signed result. The sign is
            // needed for holes to count against their outer ring.
            polygon.Compute(false, true, perimeter, area);
        } else {
            const GeographicLib::Geodesic geodesic(frame.ellipsoid.a, frame.ellipsoid.f);
            GeographicLib::PolygonArea polygon(geodesic);
            for (const Vertex &v : ring)
                polygon.AddPoint(v.y, v.x);
            polygon.Compute(false, true, perimeter, area);
        }
        // GeographicLib counts counter-clockwise rings positive; ours are clockwise outside, holes inside.
        total -= area;
    }
    return unit->fromSquareMeters(total);
}

// Adds up the lengths of all runs, the rings of a polygon included.
double GeometryEngineImpl::lengthGeodetic(
    const Geometry &geometry, const std::shared_ptr<LinearUnitImpl> &unit, GeodeticCurveType curveType)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, unit.get(), "unit")
        || !geodesyCurveSupported(this, curveType))
        return qQNaN();
    const GeometryModel &model = geometry->model();
    // Points, and geometries without vertices, have length 0 and need no spatial reference.
    if (model.dimension() < 1 || model.isEmpty())
        return 0;
    GeodesyFrame frame;
    if (!geodesyFrame(this, geometry->spatialReference(), &frame))
        return qQNaN();
    const GeometryModel runs = GeometryModel::polyline(segmentRuns(model), false, false);
    // geodesyRunLength expects shape-preserving runs in the geometry's own reference and the
    // others in longitude and latitude.
    const GeometryModel measured = curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving
        ? runs
        : geodesyToGeographic(this, frame, runs);
    if (measured.isEmpty())
        return qQNaN();
    double total = 0;
    for (const GeometryModel::Path &run : measured.parts())
        total += geodesyRunLength(this, frame, curveType, run);
    // For a plane section, NaN can only come from an undefined curve. For shape-preserving lines
    // it comes from a projection, which is why this text is limited to plane sections.
    if (qIsNaN(total) && geodesyPlaneSection(curveType))
        report(QStringLiteral("The curve between antipodal positions is not defined"));
    return unit->fromMeters(total);
}

// Adds vertices along each segment's curve so that no piece is longer than the given length.
// Original vertices are kept in order, and a ring comes back without its closing vertex.
Geometry GeometryEngineImpl::densifyGeodetic(const Geometry &geometry, double maxSegmentLength,
    const std::shared_ptr<LinearUnitImpl> &unit, GeodeticCurveType curveType)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, unit.get(), "lengthUnit")
        || !geodesyCurveSupported(this, curveType))
        return nullptr;
    const double step = unit->toMeters(maxSegmentLength);
    // The negated comparison refuses NaN as well as 0 and negative lengths, any of which would
    // break the piece counts below.
    if (!(step > 0) || !qIsFinite(step)) {
        report(QStringLiteral("maxSegmentLength must be a positive number"));
        return nullptr;
    }
    const GeometryModel model = polygonOfEnvelope(geometry->model());
    if (model.isEmpty())
        return nullptr;
    // Points have no segments to split and are returned as they are, without needing a spatial
    // reference.
    if (model.dimension() < 1)
        return made(model, geometry->spatialReference());
    GeodesyFrame frame;
    if (!geodesyFrame(this, geometry->spatialReference(), &frame))
        return nullptr;
    const bool polygon = model.type() == GeometryType::GeometryTypePolygon;
    const QVector<GeometryModel::Path> runs = segmentRuns(model);
    QVector<GeometryModel::Path> parts;
    for (const GeometryModel::Path &run : runs) {
        GeometryModel::Path dense;
        if (curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving) {
            // Equal pieces in the reference itself, as many as keep each one's geodesic length in bounds.
            for (int i = 1; i < run.size(); ++i) {
                const double length = geodesyRunLength(this, frame, curveType, { run.at(i - 1), run.at(i) });
                if (qIsNaN(length))
                    return nullptr;
                // The small subtraction keeps rounding from adding a piece: a ratio of
                // 3.0000000001 gives 3 pieces and not 4, while 3.2 gives 4. A zero-length segment
                // still counts as one.
                const int pieces = qMax(1, int(std::ceil(length / step - 1e-9)));
                // Stops before the segment's end, which the next segment adds as its start. The
                // run's very last vertex is added after the loop.
                for (int j = 0; j < pieces; ++j)
                    dense.append(geodesyBetween(run.at(i - 1), run.at(i), double(j) / pieces));
            }
            if (!run.isEmpty())
                dense.append(run.last());
        } else {
            const GeometryModel geographic = geodesyToGeographic(
                this, frame, GeometryModel::polyline({ run }, model.hasZ(), model.hasM()));
            const GeometryModel::Path path = geographic.parts().value(0);
            // A changed vertex count means that the projection failed or lost vertices, so the
            // result would no longer match the run.
            if (path.size() != run.size())
                return nullptr;
            for (int i = 1; i < path.size(); ++i) {
                const Vertex &a = path.at(i - 1);
                const Vertex &b = path.at(i);
                double length = 0, azimuth1 = 0, azimuth2 = 0;
                geodesyInverse(frame.ellipsoid, curveType, a, b, &length, &azimuth1, &azimuth2);
                if (qIsNaN(length)) {
                    report(QStringLiteral("The curve between antipodal positions is not defined"));
                    return nullptr;
                }
                const int pieces = qMax(1, int(std::ceil(length / step - 1e-9)));
                dense.append(a);
                for (int j = 1; j < pieces; ++j) {
                    const double t = double(j) / pieces;
                    // Supplies z and m by linear interpolation; x and y are replaced just below by
                    // the position on the curve.
                    Vertex v = geodesyBetween(a, b, t);
                    if (curveType == GeodeticCurveType::GeodeticCurveTypeLoxodrome
                        || geodesyPlaneSection(curveType)) {
                        const Vertex along
                            = geodesyDirect(frame.ellipsoid, curveType, a, azimuth1, length * t);
                        v.x = along.x;
                        v.y = along.y;
                    } else {
                        const GeographicLib::Geodesic geodesic(frame.ellipsoid.a, frame.ellipsoid.f);
                        // The geodesic line is fixed by both ends and gives each position by its
                        // distance from a.
                        const GeographicLib::GeodesicLine line = geodesic.InverseLine(a.y, a.x, b.y, b.x);
                        line.Position(length * t, v.y, v.x);
                    }
                    dense.append(v);
                }
            }
            if (!path.isEmpty())
                dense.append(path.last());
            // All vertices go back together, so for a projected reference the original ones make
            // the round trip too.
            const GeometryModel back = geodesyFromGeographic(
                this, frame, GeometryModel::polyline({ dense }, model.hasZ(), model.hasM()));
            dense = back.parts().value(0);
            if (dense.isEmpty())
                return nullptr;
        }
        // A ring's closing vertex is implied again.
        if (polygon && dense.size() > 1)
            dense.removeLast();
        parts.append(dense);
    }
    return made(withParts(model, parts, model.hasZ(), model.hasM()), geometry->spatialReference());
}

// Geodesic buffers are made on a local plane by GEOS; the other curve types go to
// geodesyCurveBuffer. Null stands for failure as well as for an empty result.
std::shared_ptr<PolygonImpl> GeometryEngineImpl::bufferGeodetic(const Geometry &geometry, double distance,
    const std::shared_ptr<LinearUnitImpl> &unit, double maxDeviation, GeodeticCurveType curveType)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, unit.get(), "unit"))
        return nullptr;
    if (!geodesyCurveSupported(this, curveType))
        return nullptr;
    const double meters = unit->toMeters(distance);
    if (!usableDistance(this, meters, QStringLiteral("distance")) || geometry->isEmpty())
        return nullptr;
    GeodesyFrame frame;
    if (!geodesyFrame(this, geometry->spatialReference(), &frame))
        return nullptr;
    if (curveType != GeodeticCurveType::GeodeticCurveTypeGeodesic) {
        // A deviation that is 0, negative or NaN is replaced by a thousandth of the distance: 5 m
        // for a buffer of 5000 m. The call below then holds it to at least a millimetre.
        double deviation = unit->toMeters(maxDeviation);
        if (!(deviation > 0))
            deviation = qAbs(meters) / 1000;
        return geodesyCurveBuffer(this, frame, geometry->model(), meters, qMax(deviation, 1e-3), curveType);
    }
    const GeometryModel geographic = geodesyToGeographic(this, frame, polygonOfEnvelope(geometry->model()));
    Vertex lower, upper;
    // The bounds are needed to centre the local plane on the geometry.
    if (geographic.isEmpty() || !geographic.bounds(&lower, &upper))
        return nullptr;
    double deviation = unit->toMeters(maxDeviation);
    if (!(deviation > 0))
        deviation = qAbs(meters) / 1000;
    // The floor of a millimetre limits how many segments a very small deviation can ask for.
    deviation = qMax(deviation, 1e-3);

    // The local plane: distances from its centre are true, so a circle there is a geodesic circle.
    PJ_CONTEXT *context = ProjContext::current();
    // Azimuthal equidistant, centred on the middle of the bounds. 17 significant digits carry each
    // double through the text without loss, so the plane uses the same ellipsoid as the frame.
    const QString definition = QStringLiteral("+proj=aeqd +lat_0=%1 +lon_0=%2 +a=%3 +rf=%4 +units=m")
                                   .arg((lower.y + upper.y) / 2, 0, 'g', 17)
                                   .arg((lower.x + upper.x) / 2, 0, 'g', 17)
                                   .arg(frame.ellipsoid.a, 0, 'g', 17)
                                   .arg(frame.ellipsoid.f > 0 ? 1 / frame.ellipsoid.f : 0.0, 0, 'g', 17);
    const ProjObject plane(proj_create(context, definition.toLatin1().constData()));
    if (!plane) {
        report(QStringLiteral("PROJ cannot make the local plane of the buffer"));
        return nullptr;
    }
    QVector<GeometryModel::Path> parts = geographic.parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part) {
            // PROJ wants radians here, longitude first. Height and time are passed as 0.
            const PJ_COORD c
                = proj_trans(plane.get(), PJ_FWD, proj_coord(proj_torad(v.x), proj_torad(v.y), 0, 0));
            v.x = c.xy.x;
            v.y = c.xy.y;
        }
    }
    // Made without a spatial reference, because these metres belong only to the temporary plane.
    const Geometry onPlane = made(withParts(geographic, parts, false, false), nullptr);
    if (!onPlane)
        return nullptr;
    const GeosGeometry planar = toGeos(this, *onPlane);
    if (!planar)
        return nullptr;
    // Segments per quarter circle so that a chord strays at most the deviation from its arc.
    const double radius = qAbs(meters);
    int quadrantSegments = 8;
    if (radius > deviation) {
        const double chordAngle = 2 * std::acos(1 - deviation / radius);
        // Segments are counted per quarter circle. A radius of 1000 m with a deviation of 1 m has
        // a chord angle of about 0.0894 radians, so 17.6 rounds up to 18. The limits are 4 and
        // 1024.
        quadrantSegments = int(qBound(4.0, std::ceil((M_PI / 2) / chordAngle), 1024.0));
    }
    GEOSContextHandle_t geos = GeosContext::current();
    // meters keeps its sign, so a negative distance shrinks a polygon.
    GeosGeometry buffered(GEOSBuffer_r(geos, planar.get(), meters, quadrantSegments));
    if (!buffered) {
        reportGeos(this, "GEOS could not buffer the geometry");
        return nullptr;
    }
    // Straight edges of the plane bend on the ellipsoid; pieces short enough keep them within the deviation.
    const double edge = qMax(1.0, std::sqrt(8 * frame.ellipsoid.a * deviation));
    // A chord of length e strays about e^2 / (8a) from an arc of radius a, and edge is that solved
    // for e. With a = 6378137 and a deviation of 1 m it is about 7143 m. Edges are never forced
    // below 1 m.
    GeosGeometry dense(GEOSDensify_r(geos, buffered.get(), edge));
    if (!dense) {
        reportGeos(this, "GEOS could not densify the buffer");
        return nullptr;
    }
    GeometryModel model = GeosConversion::fromGeos(dense.get(), 2, false);
    if (model.isEmpty())
        return nullptr;
    QVector<GeometryModel::Path> rings = model.parts();
    for (GeometryModel::Path &ring : rings) {
        for (Vertex &v : ring) {
            // Undoes the forward step with the same plane; the result is in radians and is turned
            // into degrees below.
            const PJ_COORD c = proj_trans(plane.get(), PJ_INV, proj_coord(v.x, v.y, 0, 0));
            v.x = proj_todeg(c.lp.lam);
            v.y = proj_todeg(c.lp.phi);
            // The buffer carries no heights or measures, matching the false flags of the polygon
            // made from these rings.
            v.z = qQNaN();
            v.m = qQNaN();
        }
    }
    const GeometryModel back
        = geodesyFromGeographic(this, frame, GeometryModel::polygon(rings, false, false));
    if (back.isEmpty())
        return nullptr;
    return std::make_shared<PolygonImpl>(back, frame.own);
}

// Buffers each geometry through the single version. Only an empty list is reported here; other
// errors come from the calls.
QList<std::shared_ptr<PolygonImpl>> GeometryEngineImpl::bufferGeodetic(const GeometryList &geometries,
    const QList<double> &distances, const std::shared_ptr<LinearUnitImpl> &unit, double maxDeviation,
    GeodeticCurveType curveType, bool unionResult)
{
    QList<std::shared_ptr<PolygonImpl>> results;
    if (geometries.isEmpty()) {
        report(QStringLiteral("The geometry list is empty"));
        return results;
    }
    if (distances.isEmpty()) {
        report(QStringLiteral("The distance list is empty"));
        return results;
    }
    QList<Geometry> buffers;
    for (int i = 0; i < geometries.size(); ++i) {
        // A short distance list repeats its last value: five geometries with distances 10 and 20
        // use 10, 20, 20, 20, 20. Extra distances are ignored.
        const auto polygon = bufferGeodetic(
            geometries.at(i), distances.value(i, distances.last()), unit, maxDeviation, curveType);
        // Failed or empty buffers are left out, so results may be shorter than the input and
        // positions need not match it.
        if (polygon)
            buffers.append(polygon);
    }
    // A single buffer needs no union and is returned as it is.
    if (!unionResult || buffers.size() < 2) {
        for (const Geometry &buffer : qAsConst(buffers))
            results.append(std::static_pointer_cast<PolygonImpl>(buffer));
        return results;
    }
    const Geometry merged = unionOf(buffers);
    // The cast is valid only for a polygon; for anything else, or a failed union, the list stays
    // empty.
    if (merged && merged->geometryType() == GeometryType::GeometryTypePolygon)
        results.append(std::static_pointer_cast<PolygonImpl>(merged));
    return results;
}

// Distance with the azimuths at both ends. Null on a bad argument, an empty point, unlike
// references, a failed projection or an undefined curve.
std::shared_ptr<GeodeticDistanceResultImpl> GeometryEngineImpl::distanceGeodetic(
    const std::shared_ptr<PointImpl> &point1, const std::shared_ptr<PointImpl> &point2,
    const std::shared_ptr<LinearUnitImpl> &distanceUnit, const std::shared_ptr<AngularUnitImpl> &azimuthUnit,
    GeodeticCurveType curveType)
{
    // Evaluated from left to right, so the points are known to be present before their references
    // are compared.
    if (!present(this, point1.get(), "point1") || !present(this, point2.get(), "point2")
        || !present(this, distanceUnit.get(), "distanceUnit")
        || !present(this, azimuthUnit.get(), "azimuthUnit") || !geodesyCurveSupported(this, curveType)
        || !sameReference(this, point1->spatialReference(), point2->spatialReference()))
        return nullptr;
    if (point1->isEmpty() || point2->isEmpty()) {
        report(QStringLiteral("An empty point has no geodetic distance"));
        return nullptr;
    }
    GeodesyFrame frame;
    // If only the second point has a reference, that one serves for both.
    if (!geodesyFrame(this,
            point1->spatialReference() ? point1->spatialReference() : point2->spatialReference(), &frame))
        return nullptr;
    double distance = 0, azimuth1 = 0, azimuth2 = 0;
    if (curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving) {
        const GeometryModel::Path pieces
            = geodesyShapeRun(this, frame, point1->vertex(), point2->vertex(), s_geodesyShapePieces);
        if (pieces.size() != s_geodesyShapePieces + 1)
            return nullptr;
        for (int i = 1; i < pieces.size(); ++i) {
            double piece = 0, start = 0, end = 0;
            geodesyInverse(frame.ellipsoid, GeodeticCurveType::GeodeticCurveTypeGeodesic, pieces.at(i - 1),
                pieces.at(i), &piece, &start, &end);
            distance += piece;
            // The azimuth at the start is that of the first piece, and the one at the end is the
            // arrival heading of the last piece, which each pass overwrites until then.
            if (i == 1)
                azimuth1 = start;
            azimuth2 = end;
        }
    } else {
        // Both points are projected in one call, and the size check makes sure that neither was
        // lost.
        const GeometryModel ends = geodesyToGeographic(
            this, frame, GeometryModel::multipoint({ point1->vertex(), point2->vertex() }, false, false));
        const GeometryModel::Path positions = ends.parts().value(0);
        if (positions.size() != 2)
            return nullptr;
        geodesyInverse(
            frame.ellipsoid, curveType, positions.at(0), positions.at(1), &distance, &azimuth1, &azimuth2);
        if (qIsNaN(distance)) {
            report(QStringLiteral("The curve between antipodal positions is not defined"));
            return nullptr;
        }
    }
    // The solvers work in metres and degrees, while the angular unit converts from radians, hence
    // the step in between.
    return std::make_shared<GeodeticDistanceResultImpl>(distanceUnit->fromMeters(distance), distanceUnit,
        azimuthUnit->fromRadians(azimuth1 * M_PI / 180), azimuthUnit->fromRadians(azimuth2 * M_PI / 180),
        azimuthUnit);
}

// Moves each point by the same distance and azimuth. The list has one entry per input, null where
// a point failed, so positions match; it is empty when a unit, the curve type or a number is not
// usable.
QList<std::shared_ptr<PointImpl>> GeometryEngineImpl::moveGeodetic(
    const QList<std::shared_ptr<PointImpl>> &points, double distance,
    const std::shared_ptr<LinearUnitImpl> &distanceUnit, double azimuth,
    const std::shared_ptr<AngularUnitImpl> &azimuthUnit, GeodeticCurveType curveType)
{
    QList<std::shared_ptr<PointImpl>> moved;
    if (!present(this, distanceUnit.get(), "distanceUnit")
        || !present(this, azimuthUnit.get(), "azimuthUnit"))
        return moved;
    if (!geodesyCurveSupported(this, curveType))
        return moved;
    const double meters = distanceUnit->toMeters(distance);
    // Through radians to degrees, the unit that the direct solvers take.
    const double degrees = azimuthUnit->toRadians(azimuth) * 180 / M_PI;
    if (!qIsFinite(meters) || !qIsFinite(degrees)) {
        report(QStringLiteral("The distance and the azimuth must be numbers"));
        return moved;
    }
    for (const auto &point : points) {
        // Made anew for each point, since the points may have different references. The ellipsoid
        // cache keeps this cheap.
        GeodesyFrame frame;
        if (!point || point->isEmpty() || !geodesyFrame(this, point->spatialReference(), &frame)) {
            moved.append(nullptr);
            continue;
        }
        if (curveType == GeodeticCurveType::GeodeticCurveTypeShapePreserving) {
            bool ok = false;
            // Works straight in the point's own reference, so no projection back is needed here.
            const Vertex to = geodesyShapeMove(this, frame, point->vertex(), degrees, meters, &ok);
            moved.append(ok ? std::make_shared<PointImpl>(to, frame.own) : nullptr);
            continue;
        }
        const GeometryModel start = geodesyToGeographic(this, frame, point->model());
        if (start.isEmpty()) {
            moved.append(nullptr);
            continue;
        }
        const Vertex to = geodesyDirect(frame.ellipsoid, curveType, start.firstVertex(), degrees, meters);
        const GeometryModel back = geodesyFromGeographic(this, frame, GeometryModel::point(to));
        moved.append(back.isEmpty() ? nullptr : std::make_shared<PointImpl>(back.firstVertex(), frame.own));
    }
    return moved;
}

namespace {

// Outline of an ellipse's arc: from start (radians from the first axis) over sweep, vertices at equal angles.
Geometry geodesyEllipseShape(GeometryEngineImpl *engine, const GeodesicEllipseParametersImpl &parameters,
    double startAngle, double sweep, bool sector)
{
    // Shared by the ellipse and sector methods: checks the parameters, sizes the vertex count,
    // places the vertices by geodesics from the centre, then closes the outline as the output type
    // needs.
    const auto center = parameters.center();
    if (!center || center->isEmpty()) {
        engine->report(QStringLiteral("The parameters have no center"));
        return nullptr;
    }
    const double semiAxis1 = geodesyMeters(parameters.linearUnit(), parameters.semiAxis1Length());
    const double semiAxis2 = geodesyMeters(parameters.linearUnit(), parameters.semiAxis2Length());
    const double axis = geodesyRadians(parameters.angularUnit(), parameters.axisDirection());
    // Semi-axes of 0 are allowed and collapse the shape onto the centre. Angles must be finite, or
    // every vertex would become NaN.
    if (!qIsFinite(semiAxis1) || !qIsFinite(semiAxis2) || semiAxis1 < 0 || semiAxis2 < 0 || !qIsFinite(axis)
        || !qIsFinite(startAngle) || !qIsFinite(sweep)) {
        engine->report(
            QStringLiteral("The semi-axes must be numbers of 0 or more and the directions numbers"));
        return nullptr;
    }
    const quint32 maxPoints = parameters.maxPointCount();
    if (maxPoints < 1) {
        engine->report(QStringLiteral("maxPointCount must be at least 1"));
        return nullptr;
    }
    GeodesyFrame frame;
    if (!geodesyFrame(engine, center->spatialReference(), &frame))
        return nullptr;
    const GeometryModel start = geodesyToGeographic(engine, frame, center->model());
    if (start.isEmpty())
        return nullptr;
    const Vertex origin = start.firstVertex();
    // More than a full turn would trace the same ellipse again, so the sweep is held to one turn
    // in either direction.
    const double turn = qBound(-2 * M_PI, sweep, 2 * M_PI);
    // The small tolerance lets a sweep converted from degrees, such as 360, count as full despite
    // rounding.
    const bool closed = qAbs(turn) >= 2 * M_PI - 1e-12;
    // Ramanujan's perimeter, scaled to the arc swept: enough to size the chords.
    const double a = qMax(semiAxis1, semiAxis2), b = qMin(semiAxis1, semiAxis2);
    // Guards against 0 / 0 when both semi-axes are 0.
    const double h = a + b > 0 ? (a - b) * (a - b) / ((a + b) * (a + b)) : 0;
    // For a circle h is 0 and the full perimeter is 2 * pi * r; a quarter turn of radius 1000
    // gives about 1570.8.
    const double perimeter
        = M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))) * qAbs(turn) / (2 * M_PI);
    const double maxSegment = geodesyMeters(parameters.linearUnit(), parameters.maxSegmentLength());
    // Without a usable maximum segment length, the shape gets as many vertices as are allowed.
    quint32 count = maxPoints;
    if (maxSegment > 0 && qIsFinite(maxSegment)) {
        // An open arc has one vertex more than it has chords. A length of 1570.8 with segments of
        // 100 needs 16 chords, so 17 vertices; a closed outline needs only as many as its chords.
        const double wanted = std::ceil(perimeter / maxSegment) + (closed ? 0 : 1);
        count = quint32(qBound(closed ? 8.0 : 2.0, wanted, double(maxPoints)));
    }
    // The lower bound of 8 or 2 can exceed maxPointCount, and the caller's limit has to win: a
    // closed shape with a limit of 3 gets 3 vertices.
    count = qMin(count, maxPoints);
    GeometryModel::Path path;
    // A closed outline stops one step short of its start, so 8 vertices lie 45 degrees apart. An
    // open arc puts its last vertex on the end of the sweep. The qMax avoids dividing by 0 when
    // there is one vertex.
    const int intervals = closed ? int(count) : qMax(1, int(count) - 1);
    for (int i = 0; i < int(count); ++i) {
        const double angle = startAngle + turn * i / intervals;
        const double radius = geodesyEllipseRadius(semiAxis1, semiAxis2, angle);
        // The radius uses the angle from the first axis, while the geodesic needs an azimuth from
        // north, so the axis direction is added here only.
        const double azimuth = (axis + angle) * 180 / M_PI;
        path.append(geodesyDirect(
            frame.ellipsoid, GeodeticCurveType::GeodeticCurveTypeGeodesic, origin, azimuth, radius));
    }
    const GeometryType type = parameters.geometryType();
    GeometryModel model;
    // A multipoint holds just the arc's vertices, with neither the centre nor a repeated first
    // point.
    if (type == GeometryType::GeometryTypeMultipoint) {
        model = GeometryModel::multipoint(path, false, false);
    } else {
        // The centre makes the arc a wedge. A sector of a full turn is a whole ellipse and leaves
        // it out.
        if (sector && !closed)
            path.prepend(origin);
        if (type == GeometryType::GeometryTypePolygon) {
            model = GeometryModel::polygon({ path }, false, false);
        } else if (type == GeometryType::GeometryTypePolyline) {
            // A polyline has to repeat its first vertex to close, whereas a polygon ring closes by
            // itself. For an open sector that vertex is the centre.
            if (closed || sector)
                path.append(path.first());
            model = GeometryModel::polyline({ path }, false, false);
        } else {
            engine->report(QStringLiteral("Geodesic shapes are polygons, polylines or multipoints"));
            return nullptr;
        }
    }
    const GeometryModel back = geodesyFromGeographic(engine, frame, model);
    return back.isEmpty() ? nullptr : GeometryImpl::create(back, frame.own);
}

} // namespace

Geometry GeometryEngineImpl::ellipseGeodesic(const std::shared_ptr<GeodesicEllipseParametersImpl> &parameters)
{
    if (!present(this, parameters.get(), "parameters"))
        return nullptr;
    // Starts at the first axis and makes one full turn, so the outline is closed and no centre is
    // added.
    return geodesyEllipseShape(this, *parameters, 0, 2 * M_PI, false);
}

Geometry GeometryEngineImpl::sectorGeodesic(const std::shared_ptr<GeodesicSectorParametersImpl> &parameters)
{
    if (!present(this, parameters.get(), "parameters"))
        return nullptr;
    // With the axis at 30 degrees and a start direction of 50, the shape starts at 20 degrees from
    // the axis; geodesyEllipseShape adds the 30 again to get the azimuth.
    const double axis = geodesyRadians(parameters->angularUnit(), parameters->axisDirection());
    // The sector's directions are azimuths; the shape measures its angles from the ellipse's first axis.
    const double start = geodesyRadians(parameters->angularUnit(), parameters->startDirection()) - axis;
    // The sweep is a difference of angles, so the axis is not taken off it. A negative one runs
    // counter-clockwise.
    const double sweep = geodesyRadians(parameters->angularUnit(), parameters->sectorAngle());
    return geodesyEllipseShape(this, *parameters, start, sweep, true);
}

} // namespace QGVImpl
