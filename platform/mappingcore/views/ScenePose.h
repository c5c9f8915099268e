#pragma once

#include <memory>

namespace QGVImpl {

class CameraImpl;
struct SceneEye;

// Where a scene view's camera is (WGS 84 degrees, metres above the ellipsoid) and how it is turned
// (degrees), as CameraImpl gives them.
struct ScenePose
{
    double lon = 0.0;
    double lat = 0.0;
    double z = 0.0;
    double heading = 0.0;
    double pitch = 0.0;
    double roll = 0.0;

    // The camera's pose; ok is false for an empty camera or one without a finite pose.
    static ScenePose of(const std::shared_ptr<CameraImpl> &camera, bool *ok);
    std::shared_ptr<CameraImpl> camera() const;
    // This place, its angles turned to look the way the eye looks.
    ScenePose looking(const SceneEye &like) const;
    // Part of the way to another pose (progress 0-1): the angles and the longitude the short way.
    ScenePose towards(const ScenePose &to, double progress) const;
};

} // namespace QGVImpl
