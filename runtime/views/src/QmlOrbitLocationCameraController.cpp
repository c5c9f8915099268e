/*
 * Connects the QML properties of a location orbit to its core object, which holds the orbit
 * values. Getters and setters fetch the core through a checked cast on each call and do without it
 * when the cast fails. Change signals take two routes: distance, heading and pitch changes are
 * relayed from the core by connections made in the constructor, while the interactive flags,
 * limits and locations are announced by their setters here. Camera moves run as tasks, one at a
 * time, and their end comes back through a core signal. Both locations share one helper that lets
 * each be set once.
 */
#include "QmlOrbitLocationCameraController.h"

#include "OrbitLocationCameraControllerImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QPointer>

#include <cmath>

// Delegates to the other constructor, so a controller created from QML gets a fresh core and the
// same signal connections as one built around an existing core.
QmlOrbitLocationCameraController::QmlOrbitLocationCameraController(QObject *parent)
    : QmlOrbitLocationCameraController(std::make_shared<QGVImpl::OrbitLocationCameraControllerImpl>(), parent)
{ }

QmlOrbitLocationCameraController::QmlOrbitLocationCameraController(
    const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent)
    : QmlCameraController(impl, parent)
{
    // With a core of another type the cast gives null: nothing is connected and the properties
    // read as 0.0, false or null.
    if (const auto orbit = rtOrbitLocationCameraControllerImplSP()) {
        // A signal wired straight to a signal. With this object as the receiver, Qt drops the
        // connection when the controller is destroyed.
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraDistanceChanged, this,
            &QmlOrbitLocationCameraController::cameraDistanceChanged);
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraHeadingOffsetChanged, this,
            &QmlOrbitLocationCameraController::cameraHeadingOffsetChanged);
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraPitchOffsetChanged, this,
            &QmlOrbitLocationCameraController::cameraPitchOffsetChanged);
        // Ends the status that moveCamera began. If move B is in progress, m_runningMove holds B's
        // id: a completion carrying A's id returns early, and the one carrying B's id sets
        // completed or errored. The id is compared only while the status is in progress.
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::moveCameraCompleted, this,
            [this](const QUuid &taskId, bool succeeded) {
                // An earlier move's late end must not end the one that runs now.
                if (m_moveCameraStatus == QmlEnums::TaskStatus::TaskStatusInProgress
                    && taskId != m_runningMove)
                    return;
                m_moveCameraStatus = succeeded ? QmlEnums::TaskStatus::TaskStatusCompleted
                                               : QmlEnums::TaskStatus::TaskStatusErrored;
                emit moveCameraStatusChanged();
            });
    }
}

QmlOrbitLocationCameraController::~QmlOrbitLocationCameraController() = default;

std::shared_ptr<QGVImpl::OrbitLocationCameraControllerImpl>
QmlOrbitLocationCameraController::rtOrbitLocationCameraControllerImplSP() const
{
    // The base class hands out the core as its general type. The cast yields null rather than a
    // wrong pointer on a mismatch, which is why callers test the result.
    return std::dynamic_pointer_cast<QGVImpl::OrbitLocationCameraControllerImpl>(rtCameraControllerImplSP());
}

bool QmlOrbitLocationCameraController::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

double QmlOrbitLocationCameraController::cameraDistance() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    // Because 0.0 is also the fallback, a zero alone does not tell a caller that a core is
    // present.
    return impl ? impl->cameraDistance() : 0.0;
}

// Must not emit cameraDistanceChanged: the constructor already relays the core's signal, so QML
// would be notified twice.
void QmlOrbitLocationCameraController::setCameraDistance(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitLocationCameraControllerImplSP())
        impl->setCameraDistance(value);
}

double QmlOrbitLocationCameraController::cameraHeadingOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->cameraHeadingOffset() : 0.0;
}

// Passes the value on without comparing it with the current one; whether a change is announced is
// decided by the core.
void QmlOrbitLocationCameraController::setCameraHeadingOffset(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitLocationCameraControllerImplSP())
        impl->setCameraHeadingOffset(value);
}

double QmlOrbitLocationCameraController::cameraPitchOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->cameraPitchOffset() : 0.0;
}

// Relayed like the distance and the heading offset, so an emit added here would double the
// notification.
void QmlOrbitLocationCameraController::setCameraPitchOffset(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitLocationCameraControllerImplSP())
        impl->setCameraPitchOffset(value);
}

bool QmlOrbitLocationCameraController::cameraDistanceInteractive() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->isCameraDistanceInteractive() : false;
}

// No core signal is connected for this flag, so the setter has to emit. The equality test keeps a
// repeated write from notifying and stops binding loops.
void QmlOrbitLocationCameraController::setCameraDistanceInteractive(bool value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl || impl->isCameraDistanceInteractive() == value)
        return;
    impl->setCameraDistanceInteractive(value);
    emit cameraDistanceInteractiveChanged();
}

bool QmlOrbitLocationCameraController::cameraHeadingOffsetInteractive() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->isCameraHeadingOffsetInteractive() : false;
}

// The core is updated before the emit, so a binding that rereads the flag during the signal sees
// the new value.
void QmlOrbitLocationCameraController::setCameraHeadingOffsetInteractive(bool value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl || impl->isCameraHeadingOffsetInteractive() == value)
        return;
    impl->setCameraHeadingOffsetInteractive(value);
    emit cameraHeadingOffsetInteractiveChanged();
}

bool QmlOrbitLocationCameraController::cameraPitchOffsetInteractive() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->isCameraPitchOffsetInteractive() : false;
}

// Without a core the write is dropped and nothing is emitted, which agrees with the getter still
// returning false.
void QmlOrbitLocationCameraController::setCameraPitchOffsetInteractive(bool value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl || impl->isCameraPitchOffsetInteractive() == value)
        return;
    impl->setCameraPitchOffsetInteractive(value);
    emit cameraPitchOffsetInteractiveChanged();
}

double QmlOrbitLocationCameraController::maxCameraDistance() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->maxCameraDistance() : 0.0;
}

// Returns early only when both numbers are equal. Writing 500 over 500 does nothing; writing NaN
// over NaN goes through and emits, since NaN never compares equal to itself.
void QmlOrbitLocationCameraController::setMaxCameraDistance(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(
            impl->maxCameraDistance() != value || std::isnan(impl->maxCameraDistance()) || std::isnan(value)))
        return;
    impl->setMaxCameraDistance(value);
    emit maxCameraDistanceChanged();
}

double QmlOrbitLocationCameraController::maxCameraHeadingOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->maxCameraHeadingOffset() : 0.0;
}

// Emits here because the constructor relays no signal for the limits. The value goes to the core
// as given, without a comparison against the minimum.
void QmlOrbitLocationCameraController::setMaxCameraHeadingOffset(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(impl->maxCameraHeadingOffset() != value || std::isnan(impl->maxCameraHeadingOffset())
            || std::isnan(value)))
        return;
    impl->setMaxCameraHeadingOffset(value);
    emit maxCameraHeadingOffsetChanged();
}

double QmlOrbitLocationCameraController::maxCameraPitchOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->maxCameraPitchOffset() : 0.0;
}

// The comparison is exact, with no tolerance, so even a tiny rounding difference counts as a
// change and is announced.
void QmlOrbitLocationCameraController::setMaxCameraPitchOffset(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(impl->maxCameraPitchOffset() != value || std::isnan(impl->maxCameraPitchOffset())
            || std::isnan(value)))
        return;
    impl->setMaxCameraPitchOffset(value);
    emit maxCameraPitchOffsetChanged();
}

double QmlOrbitLocationCameraController::minCameraDistance() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->minCameraDistance() : 0.0;
}

// Touches only the lower bound. A binding on maxCameraDistance is not notified from here, even if
// the new minimum exceeds it.
void QmlOrbitLocationCameraController::setMinCameraDistance(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(
            impl->minCameraDistance() != value || std::isnan(impl->minCameraDistance()) || std::isnan(value)))
        return;
    impl->setMinCameraDistance(value);
    emit minCameraDistanceChanged();
}

double QmlOrbitLocationCameraController::minCameraHeadingOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->minCameraHeadingOffset() : 0.0;
}

// Same change test as the maximum: equal values are dropped, a NaN on either side is passed on.
void QmlOrbitLocationCameraController::setMinCameraHeadingOffset(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(impl->minCameraHeadingOffset() != value || std::isnan(impl->minCameraHeadingOffset())
            || std::isnan(value)))
        return;
    impl->setMinCameraHeadingOffset(value);
    emit minCameraHeadingOffsetChanged();
}

double QmlOrbitLocationCameraController::minCameraPitchOffset() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? impl->minCameraPitchOffset() : 0.0;
}

// Set first, then emit, so that listeners reading minCameraPitchOffset get the value just stored.
void QmlOrbitLocationCameraController::setMinCameraPitchOffset(double value)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (!impl
        || !(impl->minCameraPitchOffset() != value || std::isnan(impl->minCameraPitchOffset())
            || std::isnan(value)))
        return;
    impl->setMinCameraPitchOffset(value);
    emit minCameraPitchOffsetChanged();
}

QString QmlOrbitLocationCameraController::moveCamera(
    double distanceDelta, double headingDelta, double pitchDelta, float duration)
{
    // Refusal comes before anything is changed, so the running move keeps its status and its id,
    // and the caller gets the invalid task id.
    if (refuseWhileInProgress(this, m_moveCameraStatus, operationInProgressText(QStringLiteral("moveCamera")),
            QML_MAP(), "QString QmlOrbitLocationCameraController::moveCamera(double, double, double, float)"))
        return invalidTaskId();
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    // Without a core the watcher is null, and the code below has to cope with that.
    const auto watcher = impl ? impl->moveCamera(distanceDelta, headingDelta, pitchDelta, duration) : nullptr;
    // trackTask gets the address of the status field and a callback that captures this object, so
    // neither may be used after the controller is gone.
    const QString taskId
        = trackTask(watcher, &m_moveCameraStatus, [this] { emit moveCameraStatusChanged(); });
    // Recorded before the emit below, so a completion triggered by a listener already finds the
    // right id. When no valid task was started, a null id replaces that of the previous move.
    m_runningMove = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit moveCameraStatusChanged();
    return taskId;
}

// Asks the core for its point and wraps that, rather than returning a pointer remembered from
// setTargetLocation.
QmlPoint *QmlOrbitLocationCameraController::targetLocation() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->targetLocation()) : nullptr;
}

void QmlOrbitLocationCameraController::setTargetLocation(QmlPoint *location)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    // Whether a target exists is read from the core, so a target the core already had at
    // construction also counts as set. The signal goes out only if the helper accepted the point.
    if (impl
        && setLocationOnce(location, impl->targetLocation() != nullptr,
            &QGVImpl::OrbitLocationCameraControllerImpl::setTargetLocation,
            "void QmlOrbitLocationCameraController::setTargetLocation(QmlPoint*)",
            QStringLiteral("targetLocation may not be changed after it's been set.")))
        emit targetLocationChanged();
}

QmlPoint *QmlOrbitLocationCameraController::initialCameraLocation() const
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->initialCameraLocation()) : nullptr;
}

// Follows the same once-only rule as the target, with its own check, so the two locations can be
// set in either order.
void QmlOrbitLocationCameraController::setInitialCameraLocation(QmlPoint *location)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    if (impl
        && setLocationOnce(location, impl->initialCameraLocation() != nullptr,
            &QGVImpl::OrbitLocationCameraControllerImpl::setInitialCameraLocation,
            "void QmlOrbitLocationCameraController::setInitialCameraLocation(QmlPoint*)",
            QStringLiteral("initialCameraLocation may not be changed after it's been set.")))
        emit initialCameraLocationChanged();
}

// Shared by both location setters; the member pointer selects which core setter runs. Returns true
// only when the point was handed to the core, and the callers emit on that result.
bool QmlOrbitLocationCameraController::setLocationOnce(
    QmlPoint *location, bool alreadySet, PointSetter setter, const char *function, const QString &refusal)
{
    const auto impl = rtOrbitLocationCameraControllerImplSP();
    // Null is ignored without recording a refusal, so an existing location cannot be cleared this
    // way.
    if (!location || !impl)
        return false;
    if (alreadySet) {
        setRefusal(QML_MAP(), function, refusal);
        return false;
    }
    // A point declared inline completes after it was assigned: follow its first announcement only.
    QPointer<QmlPoint> followed(location);
    // The handler keeps a plain pointer, so the connection does not extend the core's life. It
    // relies on the controller holding on to this same core for as long as the connection exists.
    auto *core = impl.get();
    // Calls the core setter directly, past the once-only check. For an inline point the core first
    // gets the point as it is at assignment, then the one present at the first objectChanged;
    // later announcements have no effect.
    connect(location, &QmlObject::objectChanged, this, [this, followed, core, setter] {
        if (!followed)
            return;
        (core->*setter)(followed->rtPointImplSP());
        // A null slot matches every objectChanged connection from this point to this controller,
        // not just the one running.
        disconnect(followed.data(), &QmlObject::objectChanged, this, nullptr);
    });
    (core->*setter)(location->rtPointImplSP());
    return true;
}
