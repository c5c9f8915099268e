/*
 * Turns a camera pose into a position and three axes, then uses them to move between geocentric
 * points and the screen. of() has to come first, because the other methods read the fields it
 * fills. project() and ray() undo each other: one divides by the depth along forward, the other
 * rebuilds a direction from the screen offset and the focal length.
 */
#include "SceneEye.h"

#include "SceneGeometry.h"
#include "ScenePose.h"

#include <QPointF>
#include <QtMath>

#include <cmath>

namespace QGVImpl {

using namespace SceneGeometry;

SceneEye SceneEye::of(const ScenePose &pose, const QSizeF &size, double fieldOfView)
{
    SceneEye eye;
    eye.size = size;
    // A view 600 DIPs high with a 90 degree field gets 300 / tan(45) = 300.
    eye.focal = qMax(1.0, eye.size.height()) / 2.0 / std::tan(qDegreesToRadians(fieldOfView) / 2.0);
    toEcef(pose.lon, pose.lat, pose.z, eye.position);
    double e[3], n[3], u[3];
    enu(pose.lon, pose.lat, e, n, u);
    const double h = qDegreesToRadians(pose.heading);
    const double p = qDegreesToRadians(pose.pitch);
    const double r = qDegreesToRadians(pose.roll);
    double level[3], up0[3], right0[3];
    // A pitch of 0 looks straight down with the heading at the top of the screen, 90 looks level.
    for (int k = 0; k < 3; ++k) {
        level[k] = std::sin(h) * e[k] + std::cos(h) * n[k];
        eye.forward[k] = std::sin(p) * level[k] - std::cos(p) * u[k];
        up0[k] = std::cos(p) * level[k] + std::sin(p) * u[k];
    }
    cross(eye.forward, up0, right0);
    for (int k = 0; k < 3; ++k) {
        eye.right[k] = std::cos(r) * right0[k] - std::sin(r) * up0[k];
        eye.up[k] = std::sin(r) * right0[k] + std::cos(r) * up0[k];
    }
    return eye;
}

bool SceneEye::project(const double point[3], QPointF *screen) const
{
    const double v[3] = { point[0] - position[0], point[1] - position[1], point[2] - position[2] };
    const double z = dot(v, forward);
    // Written as a negation so that a NaN depth is refused too.
    if (!(z > 0.01))
        return false;
    *screen = QPointF(
        size.width() / 2.0 + focal * dot(v, right) / z, size.height() / 2.0 - focal * dot(v, up) / z);
    return std::isfinite(screen->x()) && std::isfinite(screen->y());
}

void SceneEye::ray(const QPointF &screen, double direction[3]) const
{
    const double dx = screen.x() - size.width() / 2.0;
    const double dy = size.height() / 2.0 - screen.y();
    for (int k = 0; k < 3; ++k)
        direction[k] = forward[k] * focal + right[k] * dx + up[k] * dy;
    normalize(direction);
}

double SceneEye::depthOf(const double point[3]) const
{
    return (point[0] - position[0]) * forward[0] + (point[1] - position[1]) * forward[1]
        + (point[2] - position[2]) * forward[2];
}

bool SceneEye::beyondHorizon(const double point[3]) const
{
    double direction[3] = { point[0] - position[0], point[1] - position[1], point[2] - position[2] };
    const double distance = std::sqrt(dot(direction, direction));
    normalize(direction);
    const double t = ellipsoidHit(position, direction, 0.0);
    // The metre of slack keeps a point on the ellipsoid from being hidden by its own ground.
    return t > 0 && t < distance - 1.0;
}

} // namespace QGVImpl
