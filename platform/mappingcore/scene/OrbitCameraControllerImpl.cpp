/*
 * Keeps a camera at a distance, heading and pitch around the point targetPoint gives, and animates
 * those values. Setters, limit changes and moveCamera's frames all go through place, which clamps,
 * stores and signals. animate fills a slot with a running animation, and the shared timer calls
 * tick to advance both slots until neither needs another frame. The camera itself is not stored
 * but built on request.
 */
#include "OrbitCameraControllerImpl.h"

#include "CameraImpl.h"
#include "CoreScheduler.h"
#include "PointImpl.h"
#include "TaskWatcherImpl.h"

#include <QEasingCurve>
#include <QPointer>

#include <cmath>

namespace QGVImpl {

namespace {

double clampTo(double value, double low, double high)
{
    // Without this test, std::min would turn NaN into the upper limit; passed on as NaN, it is
    // ignored by place. If the limits are crossed, low wins.
    if (std::isnan(value))
        return value;
    return std::max(low, std::min(high, value));
}

} // namespace

OrbitCameraControllerImpl::OrbitCameraControllerImpl(Type type)
    : CameraControllerImpl(type)
{
    // Integer division makes this 16 ms. The timer stays idle until animate starts it.
    m_timer.setInterval(1000 / 60);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OrbitCameraControllerImpl::tick);
}

OrbitCameraControllerImpl::~OrbitCameraControllerImpl() = default;

void OrbitCameraControllerImpl::place(double distance, double heading, double pitch)
{
    distance = clampTo(distance, m_minDistance, m_maxDistance);
    heading = clampTo(heading, m_minHeading, m_maxHeading);
    pitch = clampTo(pitch, m_minPitch, m_maxPitch);
    // Compared after clamping, so asking for 500 while already at a maximum of 100 changes nothing
    // and signals nothing.
    const bool distanceChanged = distance != m_distance && std::isfinite(distance);
    const bool headingChanged = heading != m_heading && std::isfinite(heading);
    const bool pitchChanged = pitch != m_pitch && std::isfinite(pitch);
    // All values are stored before the first signal, so a receiver that reads the camera sees the
    // complete new state. cameraChanged comes last and once, however many values changed.
    if (distanceChanged)
        m_distance = distance;
    if (headingChanged)
        m_heading = heading;
    if (pitchChanged)
        m_pitch = pitch;
    if (distanceChanged)
        emit cameraDistanceChanged();
    if (headingChanged)
        emit cameraHeadingOffsetChanged();
    if (pitchChanged)
        emit cameraPitchOffsetChanged();
    if (distanceChanged || headingChanged || pitchChanged)
        emit cameraChanged();
}

void OrbitCameraControllerImpl::setCameraDistance(double distance)
{
    place(distance, m_heading, m_pitch);
}

void OrbitCameraControllerImpl::setCameraHeadingOffset(double heading)
{
    place(m_distance, heading, m_pitch);
}

void OrbitCameraControllerImpl::setCameraPitchOffset(double pitch)
{
    place(m_distance, m_heading, pitch);
}

void OrbitCameraControllerImpl::setMinCameraDistance(double distance)
{
    // A new limit acts on the present value at once: a minimum of 50 moves a distance of 20 to 50,
    // with signals. Loosening the limit later does not bring 20 back.
    m_minDistance = distance;
    reclamp();
}

void OrbitCameraControllerImpl::setMaxCameraDistance(double distance)
{
    m_maxDistance = distance;
    reclamp();
}

void OrbitCameraControllerImpl::setMinCameraHeadingOffset(double heading)
{
    m_minHeading = heading;
    reclamp();
}

void OrbitCameraControllerImpl::setMaxCameraHeadingOffset(double heading)
{
    m_maxHeading = heading;
    reclamp();
}

void OrbitCameraControllerImpl::setMinCameraPitchOffset(double pitch)
{
    m_minPitch = pitch;
    reclamp();
}

void OrbitCameraControllerImpl::setMaxCameraPitchOffset(double pitch)
{
    m_maxPitch = pitch;
    reclamp();
}

void OrbitCameraControllerImpl::reclamp()
{
    place(m_distance, m_heading, m_pitch);
}

std::shared_ptr<CameraImpl> OrbitCameraControllerImpl::camera() const
{
    const auto target = targetPoint();
    if (!target)
        return nullptr;
    // Built from the target's present position on each call, always with roll 0.
    return std::make_shared<CameraImpl>(target, m_distance, m_heading, m_pitch, 0.0);
}

std::shared_ptr<TaskWatcherImpl> OrbitCameraControllerImpl::moveCamera(
    double distanceDelta, double headingDelta, double pitchDelta, float duration)
{
    // Start values are captured once and each frame is computed from them, so rounding does not
    // add up. A start of 100 with a delta of 50 is at 125 at progress 0.5. place clamps each
    // frame, so a delta past a limit rests there while the animation runs on.
    const double distance = m_distance;
    const double heading = m_heading;
    const double pitch = m_pitch;
    return animate(
        m_move, duration,
        [this, distance, heading, pitch, distanceDelta, headingDelta, pitchDelta](double progress) {
            place(distance + distanceDelta * progress, heading + headingDelta * progress,
                pitch + pitchDelta * progress);
        },
        [this](const QUuid &taskId, bool succeeded) { emit moveCameraCompleted(taskId, succeeded); });
}

std::shared_ptr<TaskWatcherImpl> OrbitCameraControllerImpl::animate(std::unique_ptr<Animation> &slot,
    float duration, const std::function<void(double)> &frame,
    const std::function<void(const QUuid &, bool)> &completed)
{
    // Returns before the slot is touched, so an animation already running carries on.
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // A new animation of the same values takes over from one that runs, which ends undelivered.
    if (slot)
        std::unique_ptr<Animation>(std::move(slot))->watcher->finish();
    // The caller may keep the watcher longer than the controller lives. The cancel handler
    // therefore tests self before it follows owner, which points into the controller.
    QPointer<OrbitCameraControllerImpl> self(this);
    Animation *animation = new Animation;
    std::unique_ptr<Animation> *owner = &slot;
    animation->watcher = std::make_shared<TaskWatcherImpl>([self, owner, animation] {
        // Cancelled: the values stay where they are, and nothing is delivered.
        if (self && owner->get() == animation)
            owner->reset();
    });
    // Zero, negative, infinite and NaN durations all mean an immediate jump to the end values.
    animation->seconds = std::isfinite(duration) && duration > 0 ? double(duration) : 0.0;
    animation->frame = frame;
    animation->completed = completed;
    animation->clock.start();
    // Copied out first, because with no duration the tick below empties the slot and destroys the
    // animation.
    const auto watcher = animation->watcher;
    slot.reset(animation);
    if (animation->seconds == 0.0)
        tick();
    else
        m_timer.start();
    return watcher;
}

void OrbitCameraControllerImpl::tick()
{
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    bool running = false;
    for (std::unique_ptr<Animation> *slot : { &m_move, &m_offsets }) {
        if (!*slot)
            continue;
        Animation &animation = **slot;
        // Progress follows the clock, not the number of ticks, so late ticks skip ahead instead of
        // slowing the move.
        const double t = animation.seconds > 0
            ? std::min(1.0, animation.clock.elapsed() / (animation.seconds * 1000.0))
            : 1.0;
        // At 500 ms of 2 s, t is 0.25 and the curve gives 2 * 0.25² = 0.125. The last frame passes
        // exactly 1, so it aims at the full delta.
        animation.frame(t >= 1.0 ? 1.0 : curve.valueForProgress(t));
        if (t < 1.0) {
            running = true;
            continue;
        }
        // Emptying the slot ends the animation's claim on it, so the next animate finds nothing to
        // take over.
        std::unique_ptr<Animation> done = std::move(*slot);
        const QUuid taskId = done->watcher->taskId();
        const auto watcher = done->watcher;
        const auto completed = done->completed;
        CoreScheduler::post(
            this,
            [watcher, completed, taskId] {
                // The watcher can be finished between posting and running; then no completion is
                // delivered. Otherwise the completion signal goes out before the watcher is
                // finished.
                if (watcher->isDone())
                    return;
                completed(taskId, true);
                watcher->finish();
            },
            taskId);
    }
    // One timer serves both slots, so it may stop only when neither has frames left.
    if (!running)
        m_timer.stop();
}

} // namespace QGVImpl
