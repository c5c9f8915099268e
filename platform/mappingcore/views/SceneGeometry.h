#pragma once

class QDateTime;

namespace GeographicLib {
class Geocentric;
}

namespace QGVImpl {

// Geocentric math of the scene view: the WGS 84 ellipsoid of GeographicLib, as the cameras use it, and
// vectors of three doubles.
namespace SceneGeometry {

const GeographicLib::Geocentric &earth();
// A geodetic position (degrees, metres above the ellipsoid) in geocentric metres.
void toEcef(double lon, double lat, double h, double out[3]);

double dot(const double a[3], const double b[3]);
// Scales to unit length; leaves a zero vector alone.
void normalize(double v[3]);
void cross(const double a[3], const double b[3], double out[3]);
// East, north and up at a geodetic position.
void enu(double lon, double lat, double e[3], double n[3], double u[3]);

// The nearest positive distance along a unit ray to the ellipsoid raised by h; -1 when it misses. far
// gives the second crossing instead.
double ellipsoidHit(const double origin[3], const double direction[3], double h, bool far = false);

// The turn (degrees, -180 to 180) that takes one angle to another the short way.
double shortWay(double from, double to);

// The sun's direction (geocentric, unit) at a time: the subsolar point from the day of the year and the hour.
void sunDirection(const QDateTime &time, double out[3]);

} // namespace SceneGeometry

} // namespace QGVImpl
