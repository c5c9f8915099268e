#pragma once

#include <QSizeF>

class QPointF;

namespace QGVImpl {

struct ScenePose;

// Where a scene view's camera is and how it looks, in geocentric metres, for a view of a size in DIPs: the
// line of sight along the pose's heading and pitch, screen up the line of sight turned up by 90 degrees and
// then by the roll.
struct SceneEye
{
    QSizeF size;
    double focal = 1.0;
    double position[3] = { 0, 0, 0 };
    double forward[3] = { 0, 0, 0 };
    double right[3] = { 0, 0, 0 };
    double up[3] = { 0, 0, 0 };

    // fieldOfView: the vertical one, in degrees.
    static SceneEye of(const ScenePose &pose, const QSizeF &size, double fieldOfView);

    // Screen DIPs of a geocentric point; false behind the camera.
    bool project(const double point[3], QPointF *screen) const;
    // The unit direction of the ray through a screen point.
    void ray(const QPointF &screen, double direction[3]) const;
    // The distance of a geocentric point along the line of sight, which tells what hides what.
    double depthOf(const double point[3]) const;
    // Whether the ellipsoid lies between the eye and a geocentric point (beyond its horizon).
    bool beyondHorizon(const double point[3]) const;
};

} // namespace QGVImpl
