/*
 * Converts geodetic positions to Earth-centred coordinates on WGS84 and does the vector, ray and
 * sun arithmetic in that frame. Angles come in as degrees, lengths as metres, and results go into
 * arrays the caller owns. Nothing is kept between calls, so order doesn't matter.
 */
#include "SceneGeometry.h"

#include <GeographicLib/Geocentric.hpp>

#include <QDateTime>
#include <QtMath>

#include <cmath>

namespace QGVImpl {

namespace SceneGeometry {

const GeographicLib::Geocentric &earth()
{
    return GeographicLib::Geocentric::WGS84();
}

void toEcef(double lon, double lat, double h, double out[3])
{
    // Forward takes latitude first, unlike this function.
    earth().Forward(lat, lon, h, out[0], out[1], out[2]);
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector stays zero instead of becoming NaN.
void normalize(double v[3])
{
    const double length = std::sqrt(dot(v, v));
    if (length > 0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// out must not be a or b: each component is written while the inputs are still being read.
void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void enu(double lon, double lat, double e[3], double n[3], double u[3])
{
    const double l = qDegreesToRadians(lon);
    const double p = qDegreesToRadians(lat);
    e[0] = -std::sin(l);
    e[1] = std::cos(l);
    e[2] = 0;
    n[0] = -std::sin(p) * std::cos(l);
    n[1] = -std::sin(p) * std::sin(l);
    n[2] = std::cos(p);
    u[0] = std::cos(p) * std::cos(l);
    u[1] = std::cos(p) * std::sin(l);
    u[2] = std::sin(p);
}

// Returns the distance along the ray in lengths of direction, or -1 for a miss or a hit behind the
// origin.
double ellipsoidHit(const double origin[3], const double direction[3], double h, bool far)
{
    const double a = earth().EquatorialRadius() + h;
    const double b = earth().EquatorialRadius() * (1.0 - earth().Flattening()) + h;
    if (!(a > 0) || !(b > 0))
        return -1;
    // Scaling by the semi-axes turns the ellipsoid into a unit sphere but leaves the ray parameter
    // unchanged.
    const double o[3] = { origin[0] / a, origin[1] / a, origin[2] / b };
    const double d[3] = { direction[0] / a, direction[1] / a, direction[2] / b };
    const double qa = dot(d, d);
    const double qb = 2 * dot(o, d);
    const double qc = dot(o, o) - 1.0;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return -1;
    const double root = std::sqrt(disc);
    const double t1 = (-qb - root) / (2 * qa);
    const double t2 = (-qb + root) / (2 * qa);
    if (far)
        return t2 > 0 ? t2 : -1;
    if (t1 > 0)
        return t1;
    // From inside, the near root is negative and the exit counts.
    return t2 > 0 ? t2 : -1;
}

double shortWay(double from, double to)
{
    // The result lies in [-180, 180): 170 to -170 gives -340, then 200, then 20.
    return std::fmod(std::fmod(to - from, 360.0) + 540.0, 360.0) - 180.0;
}

void sunDirection(const QDateTime &time, double out[3])
{
    const QDateTime utc = time.isValid() ? time.toUTC() : QDateTime::currentDateTimeUtc();
    const double day = utc.date().dayOfYear();
    const double hours = utc.time().msecsSinceStartOfDay() / 3600000.0;
    const double declination = qDegreesToRadians(23.44 * std::sin(2 * M_PI * (day - 81) / 365.0));
    // The sun moves west 15 degrees an hour: 18:00 UTC gives -90.
    const double longitude = qDegreesToRadians(-15.0 * (hours - 12.0));
    out[0] = std::cos(declination) * std::cos(longitude);
    out[1] = std::cos(declination) * std::sin(longitude);
    out[2] = std::sin(declination);
}

} // namespace SceneGeometry

} // namespace QGVImpl
