/*
 * Places a camera on the WGS 84 ellipsoid and derives moved copies of it. Points enter through
 * toWgs84, which yields degrees. Moves along a line or around a target are worked out in metres in
 * an east-north-up frame centred on the camera or the target, then turned back into degrees.
 * Results mostly leave through make, which marks them non-empty. GeographicLib takes latitude
 * first while this class keeps longitude first, so argument order needs care at every frame call.
 */
#include "CameraImpl.h"

#include "PointImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"

#include <GeographicLib/LocalCartesian.hpp>

#include <QtMath>

#include <cmath>

namespace QGVImpl {

namespace {

// The unit line of sight in the east-north-up frame at the camera.
void lineOfSight(double heading, double pitch, double &e, double &n, double &u)
{
    const double h = qDegreesToRadians(heading);
    const double p = qDegreesToRadians(pitch);
    // Pitch 0 gives (0, 0, -1), straight down whatever the heading; pitch 90 with heading 90 gives
    // (1, 0, 0), level to the east.
    e = std::sin(p) * std::sin(h);
    n = std::sin(p) * std::cos(h);
    u = -std::cos(p);
}

} // namespace

CameraImpl::CameraImpl(const std::shared_ptr<PointImpl> &location, double heading, double pitch, double roll)
    : m_heading(heading)
    , m_pitch(pitch)
    , m_roll(roll)
{
    // toWgs84 writes its outputs only on success, so a failed location leaves the coordinates at 0
    // and the angles as given.
    m_empty = !toWgs84(location, m_lon, m_lat, m_z);
}

CameraImpl::CameraImpl(
    const std::shared_ptr<PointImpl> &lookAtPoint, double distance, double heading, double pitch, double roll)
    : m_heading(heading)
    , m_pitch(pitch)
    , m_roll(roll)
{
    double lon = 0, lat = 0, z = 0;
    // Leaving here keeps m_empty at its initial true.
    if (!toWgs84(lookAtPoint, lon, lat, z) || !std::isfinite(distance))
        return;
    double e = 0, n = 0, u = 0;
    lineOfSight(heading, pitch, e, n, u);
    const GeographicLib::LocalCartesian frame(lat, lon, z);
    // Steps back from the point, against the line of sight. With distance 1000, pitch 0 ends 1000
    // m above the point, and pitch 90 with heading 0 ends 1000 m south of it.
    frame.Reverse(-distance * e, -distance * n, -distance * u, m_lat, m_lon, m_z);
    m_empty = false;
}

CameraImpl::~CameraImpl() = default;

bool CameraImpl::toWgs84(const std::shared_ptr<PointImpl> &point, double &lon, double &lat, double &z)
{
    if (!point || point->isEmpty())
        return false;
    const double pz = std::isnan(point->z()) ? 0.0 : point->z();
    const auto sr = point->spatialReference();
    // Coordinates already in WGS 84 skip PROJ and are taken as x longitude, y latitude.
    if (!sr || sr->isEmpty() || sr->wkid() == 4326) {
        lon = point->x();
        lat = point->y();
        z = pz;
        return true;
    }
    // A spatial reference without a positive code is described by its WKT instead.
    ProjObject from
        = sr->wkid() > 0 ? ProjContext::crsFromCode(sr->wkid()) : ProjContext::crsFromWkt(sr->wkText());
    ProjObject to = ProjContext::crsFromCode(4326);
    if (!from || !to)
        return false;
    PJ_CONTEXT *context = ProjContext::current();
    ProjObject raw(proj_create_crs_to_crs_from_pj(context, from.get(), to.get(), nullptr, nullptr));
    if (!raw)
        return false;
    // EPSG:4326 officially puts latitude first; this step makes PROJ deliver longitude in x, as
    // the code below expects.
    ProjObject transform(proj_normalize_for_visualization(context, raw.get()));
    if (!transform)
        return false;
    const PJ_COORD out = proj_trans(transform.get(), PJ_FWD, proj_coord(point->x(), point->y(), pz, 0));
    // PROJ reports a point it cannot transform through infinite coordinates, not through an
    // exception.
    if (!std::isfinite(out.xyz.x) || !std::isfinite(out.xyz.y))
        return false;
    lon = out.xyz.x;
    lat = out.xyz.y;
    z = pz;
    return true;
}

std::shared_ptr<CameraImpl> CameraImpl::make(double lon, double lat, double z, double h, double p, double r)
{
    // The default constructor is private, which std::make_shared cannot reach, hence the plain
    // new.
    std::shared_ptr<CameraImpl> camera(new CameraImpl());
    camera->m_empty = false;
    camera->m_lon = lon;
    camera->m_lat = lat;
    camera->m_z = z;
    camera->m_heading = h;
    camera->m_pitch = p;
    camera->m_roll = r;
    return camera;
}

std::shared_ptr<PointImpl> CameraImpl::location() const
{
    if (m_empty)
        return nullptr;
    return std::make_shared<PointImpl>(m_lon, m_lat, m_z, SpatialReferenceImpl::wgs84());
}

// Compares numbers, not directions: headings 0 and 360 differ, and a camera with a NaN angle does
// not even equal itself.
bool CameraImpl::operator==(const std::shared_ptr<CameraImpl> &other) const
{
    if (!other || m_empty || other->m_empty)
        return false;
    return m_lon == other->m_lon && m_lat == other->m_lat && m_z == other->m_z
        && m_heading == other->m_heading && m_pitch == other->m_pitch && m_roll == other->m_roll;
}

std::shared_ptr<CameraImpl> CameraImpl::elevate(double deltaAltitude) const
{
    if (m_empty)
        return nullptr;
    return make(m_lon, m_lat, m_z + deltaAltitude, m_heading, m_pitch, m_roll);
}

std::shared_ptr<CameraImpl> CameraImpl::moveForward(double distance) const
{
    if (m_empty)
        return nullptr;
    double e = 0, n = 0, u = 0;
    lineOfSight(m_heading, m_pitch, e, n, u);
    double lat = 0, lon = 0, z = 0;
    // The step is a straight line, not one along the ground: 10,000 m at pitch 90 gains about 8 m
    // of height as the earth curves away. A negative distance moves backward.
    GeographicLib::LocalCartesian(m_lat, m_lon, m_z)
        .Reverse(distance * e, distance * n, distance * u, lat, lon, z);
    return make(lon, lat, z, m_heading, m_pitch, m_roll);
}

// An empty camera cannot be revived this way; it gives null even for a good location.
std::shared_ptr<CameraImpl> CameraImpl::moveTo(const std::shared_ptr<PointImpl> &location) const
{
    double lon = 0, lat = 0, z = 0;
    if (m_empty || !toWgs84(location, lon, lat, z))
        return nullptr;
    return make(lon, lat, z, m_heading, m_pitch, m_roll);
}

std::shared_ptr<CameraImpl> CameraImpl::moveToward(
    const std::shared_ptr<PointImpl> &target, double distance) const
{
    double lon = 0, lat = 0, z = 0;
    if (m_empty || !toWgs84(target, lon, lat, z))
        return nullptr;
    const GeographicLib::LocalCartesian frame(m_lat, m_lon, m_z);
    double x = 0, y = 0, up = 0;
    frame.Forward(lat, lon, z, x, y, up);
    const double length = std::sqrt(x * x + y * y + up * up);
    // At the target there is no direction to move in and the division below would fail, so an
    // unmoved copy is returned.
    if (length == 0)
        return make(m_lon, m_lat, m_z, m_heading, m_pitch, m_roll);
    // For a target 200 m away, a distance of 50 gives 0.25 of the offset. More than the full
    // length passes the target, and a negative distance backs away. The angles stay, so the camera
    // does not turn to face it.
    const double k = distance / length;
    double nlat = 0, nlon = 0, nz = 0;
    frame.Reverse(x * k, y * k, up * k, nlat, nlon, nz);
    return make(nlon, nlat, nz, m_heading, m_pitch, m_roll);
}

std::shared_ptr<CameraImpl> CameraImpl::rotateAround(
    const std::shared_ptr<PointImpl> &target, double deltaHeading, double deltaPitch, double deltaRoll) const
{
    double lon = 0, lat = 0, z = 0;
    if (m_empty || !toWgs84(target, lon, lat, z))
        return nullptr;
    const GeographicLib::LocalCartesian frame(lat, lon, z);
    double x = 0, y = 0, up = 0;
    frame.Forward(m_lat, m_lon, m_z, x, y, up);
    const double distance = std::sqrt(x * x + y * y + up * up);
    auto point = std::make_shared<PointImpl>(lon, lat, z, SpatialReferenceImpl::wgs84());
    // The look-at constructor sets the camera anew from distance and angles, so it faces the
    // target afterwards even if it did not before. From 500 m straight above with heading 0, a
    // pitch delta of 90 ends 500 m to the south.
    auto camera = std::make_shared<CameraImpl>(
        point, distance, m_heading + deltaHeading, m_pitch + deltaPitch, m_roll + deltaRoll);
    // A distance that is not finite gives an empty camera, reported as null like other failures.
    return camera->isEmpty() ? nullptr : camera;
}

// Takes the angles as absolute values, without wrapping or limiting them.
std::shared_ptr<CameraImpl> CameraImpl::rotateTo(double heading, double pitch, double roll) const
{
    if (m_empty)
        return nullptr;
    return make(m_lon, m_lat, m_z, heading, pitch, roll);
}

std::shared_ptr<CameraImpl> CameraImpl::zoomToward(
    const std::shared_ptr<PointImpl> &target, double factor) const
{
    double lon = 0, lat = 0, z = 0;
    if (m_empty || factor == 0 || !std::isfinite(factor) || !toWgs84(target, lon, lat, z))
        return nullptr;
    const GeographicLib::LocalCartesian frame(lat, lon, z);
    double x = 0, y = 0, up = 0;
    frame.Forward(m_lat, m_lon, m_z, x, y, up);
    double nlat = 0, nlon = 0, nz = 0;
    // The frame's origin is the target, so dividing the offset scales the distance: factor 2
    // brings 1000 m down to 500, 0.5 doubles it, and a negative factor lands on the far side.
    frame.Reverse(x / factor, y / factor, up / factor, nlat, nlon, nz);
    return make(nlon, nlat, nz, m_heading, m_pitch, m_roll);
}

} // namespace QGVImpl
