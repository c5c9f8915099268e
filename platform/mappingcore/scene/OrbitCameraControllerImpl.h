#pragma once

#include "CameraControllerImpl.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>

namespace QGVImpl {

class PointImpl;
class TaskWatcherImpl;

// What the two orbit controllers share: the camera is CameraImpl(target, distance, heading, pitch, 0) looking
// at the target point from the distance, its heading and pitch the offsets. The limits clamp the values
// (the defaults leave the distance between 1 m and 100,000 km, the heading free and the pitch between 0 and
// 180 degrees); the core emits cameraDistanceChanged and the offsets' signals on every change of them.
// moveCamera animates the deltas over the duration (seconds) at 60 Hz and completes with true, at once
// (queued) for no duration; a cancelled move stops where it is and completes with false.
class OrbitCameraControllerImpl : public CameraControllerImpl
{
    Q_OBJECT

public:
    ~OrbitCameraControllerImpl() override;

    double cameraDistance() const { return m_distance; }
    void setCameraDistance(double distance);
    double cameraHeadingOffset() const { return m_heading; }
    void setCameraHeadingOffset(double heading);
    double cameraPitchOffset() const { return m_pitch; }
    void setCameraPitchOffset(double pitch);

    bool isCameraDistanceInteractive() const { return m_distanceInteractive; }
    void setCameraDistanceInteractive(bool interactive) { m_distanceInteractive = interactive; }
    bool isCameraHeadingOffsetInteractive() const { return m_headingInteractive; }
    void setCameraHeadingOffsetInteractive(bool interactive) { m_headingInteractive = interactive; }
    bool isCameraPitchOffsetInteractive() const { return m_pitchInteractive; }
    void setCameraPitchOffsetInteractive(bool interactive) { m_pitchInteractive = interactive; }

    double minCameraDistance() const { return m_minDistance; }
    void setMinCameraDistance(double distance);
    double maxCameraDistance() const { return m_maxDistance; }
    void setMaxCameraDistance(double distance);
    double minCameraHeadingOffset() const { return m_minHeading; }
    void setMinCameraHeadingOffset(double heading);
    double maxCameraHeadingOffset() const { return m_maxHeading; }
    void setMaxCameraHeadingOffset(double heading);
    double minCameraPitchOffset() const { return m_minPitch; }
    void setMinCameraPitchOffset(double pitch);
    double maxCameraPitchOffset() const { return m_maxPitch; }
    void setMaxCameraPitchOffset(double pitch);

    std::shared_ptr<TaskWatcherImpl> moveCamera(
        double distanceDelta, double headingDelta, double pitchDelta, float duration);

    std::shared_ptr<CameraImpl> camera() const override;

signals:
    void cameraDistanceChanged();
    void cameraHeadingOffsetChanged();
    void cameraPitchOffsetChanged();
    void moveCameraCompleted(const QUuid &taskId, bool succeeded);

protected:
    explicit OrbitCameraControllerImpl(Type type);

    // The point looked at; null without a target.
    virtual std::shared_ptr<PointImpl> targetPoint() const = 0;
    // Sets the three values (clamped) and announces each that changed.
    void place(double distance, double heading, double pitch);

    // An animation of values from a start to an end: each frame gets the eased progress (0 to 1); the end
    // completes the task with true through the core's completion queue.
    struct Animation
    {
        std::shared_ptr<TaskWatcherImpl> watcher;
        QElapsedTimer clock;
        double seconds = 0;
        std::function<void(double)> frame;
        std::function<void(const QUuid &, bool)> completed;
    };
    std::shared_ptr<TaskWatcherImpl> animate(std::unique_ptr<Animation> &slot, float duration,
        const std::function<void(double)> &frame, const std::function<void(const QUuid &, bool)> &completed);

private:
    void reclamp();
    void tick();

    double m_distance = 1000.0;
    double m_heading = 0.0;
    double m_pitch = 45.0;
    bool m_distanceInteractive = true;
    bool m_headingInteractive = true;
    bool m_pitchInteractive = true;
    double m_minDistance = 1.0;
    double m_maxDistance = 1.0e8;
    double m_minHeading = -1.0e9;
    double m_maxHeading = 1.0e9;
    double m_minPitch = 0.0;
    double m_maxPitch = 180.0;

    QTimer m_timer;
    std::unique_ptr<Animation> m_move;

protected:
    std::unique_ptr<Animation> m_offsets;
};

} // namespace QGVImpl
