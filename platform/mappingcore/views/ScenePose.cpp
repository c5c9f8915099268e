/*
 * Converts between cameras, eyes and plain pose values, and blends two poses for movement. Poses
 * are values: each method returns a new one and leaves its own unchanged.
 */
#include "ScenePose.h"

#include "CameraImpl.h"
#include "PointImpl.h"
#include "SceneEye.h"
#include "SceneGeometry.h"
#include "SpatialReferenceImpl.h"

#include <QtMath>

#include <cmath>

namespace QGVImpl {

using namespace SceneGeometry;

ScenePose ScenePose::of(const std::shared_ptr<CameraImpl> &camera, bool *ok)
{
    ScenePose pose;
    *ok = false;
    if (!camera || camera->isEmpty())
        return pose;
    // From the start ok is false, so each early return reports failure; the pose returned with it
    // is not to be used.
    if (!CameraImpl::toWgs84(camera->location(), pose.lon, pose.lat, pose.z))
        return pose;
    pose.heading = camera->heading();
    pose.pitch = camera->pitch();
    pose.roll = camera->roll();
    *ok = std::isfinite(pose.lon) && std::isfinite(pose.lat) && std::isfinite(pose.z)
        && std::isfinite(pose.heading) && std::isfinite(pose.pitch) && std::isfinite(pose.roll);
    return pose;
}

std::shared_ptr<CameraImpl> ScenePose::camera() const
{
    return std::make_shared<CameraImpl>(
        std::make_shared<PointImpl>(lon, lat, z, SpatialReferenceImpl::wgs84()), heading, pitch, roll);
}

ScenePose ScenePose::looking(const SceneEye &like) const
{
    ScenePose pose = *this;
    double e[3], n[3], u[3];
    enu(lon, lat, e, n, u);
    // Pitch is the angle from straight down: 0 looks down, 90 level, 180 up. The bound keeps
    // rounding from pushing acos outside its domain, which would give NaN.
    const double down = qBound(-1.0, -dot(like.forward, u), 1.0);
    pose.pitch = qRadiansToDegrees(std::acos(down));
    double level[3];
    // Within about 0.0001 degrees of vertical, forward has almost no horizontal part to take a
    // heading from.
    if (std::abs(down) > 1.0 - 1e-12) {
        // Straight down (or up): the heading is where screen up points; no roll.
        pose.heading = qRadiansToDegrees(std::atan2(dot(like.up, e), dot(like.up, n)));
        pose.roll = 0.0;
        return pose;
    }
    pose.heading = qRadiansToDegrees(std::atan2(dot(like.forward, e), dot(like.forward, n)));
    const double h = qDegreesToRadians(pose.heading);
    const double p = qDegreesToRadians(pose.pitch);
    double up0[3], right0[3];
    for (int k = 0; k < 3; ++k) {
        level[k] = std::sin(h) * e[k] + std::cos(h) * n[k];
        // The screen up of an eye with this heading and pitch but no roll; roll is the angle from
        // it to the real up, positive towards the right.
        up0[k] = std::cos(p) * level[k] + std::sin(p) * u[k];
    }
    cross(like.forward, up0, right0);
    pose.roll = qRadiansToDegrees(std::atan2(dot(like.up, right0), dot(like.up, up0)));
    return pose;
}

ScenePose ScenePose::towards(const ScenePose &to, double progress) const
{
    ScenePose pose;
    // The sum is not wrapped: from 170 to -170 the turn is +20, so halfway is 180 and the end is
    // 190.
    pose.lon = lon + shortWay(lon, to.lon) * progress;
    pose.lat = lat + (to.lat - lat) * progress;
    pose.z = z + (to.z - z) * progress;
    pose.heading = heading + shortWay(heading, to.heading) * progress;
    pose.pitch = pitch + (to.pitch - pitch) * progress;
    pose.roll = roll + (to.roll - roll) * progress;
    return pose;
}

} // namespace QGVImpl
