/*
 * Lets QML steer a camera that orbits a geo element. Values live in the core controller: getters
 * read it, and setters write to it and see that a change is announced, either here or by a
 * forwarded core signal. moveCamera and setTargetOffsets start core tasks instead; they return an
 * id at once, and a completion signal later sets the status. The core object is held by the base
 * class under a general type, so each method casts it first and has a defined result when the cast
 * fails.
 */
#include "QmlOrbitGeoElementCameraController.h"

#include "FeatureImpl.h"
#include "OrbitGeoElementCameraControllerImpl.h"
#include "QmlGeoElement.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

// Hands over a new orbit controller, so the cast in the constructor below succeeds for objects
// made this way.
QmlOrbitGeoElementCameraController::QmlOrbitGeoElementCameraController(QObject *parent)
    : QmlOrbitGeoElementCameraController(
        std::make_shared<QGVImpl::OrbitGeoElementCameraControllerImpl>(), parent)
{ }

// Accepts any camera controller. If it is null or not an orbit controller around a geo element,
// nothing is connected, getters return zero, false or null, and setters do nothing.
QmlOrbitGeoElementCameraController::QmlOrbitGeoElementCameraController(
    const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent)
    : QmlCameraController(impl, parent)
{
    if (const auto orbit = rtOrbitGeoElementCameraControllerImplSP()) {
        // Distance, heading offset and pitch offset are forwarded signal to signal, so changes
        // that start in the core also reach QML. Their setters must not emit as well, or a change
        // would be announced twice.
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraDistanceChanged, this,
            &QmlOrbitGeoElementCameraController::cameraDistanceChanged);
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraHeadingOffsetChanged, this,
            &QmlOrbitGeoElementCameraController::cameraHeadingOffsetChanged);
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::cameraPitchOffsetChanged, this,
            &QmlOrbitGeoElementCameraController::cameraPitchOffsetChanged);
        // This object is the context of the connection, so Qt removes it on destruction and the
        // lambda cannot outlive the fields it uses.
        connect(orbit.get(), &QGVImpl::OrbitCameraControllerImpl::moveCameraCompleted, this,
            [this](const QUuid &taskId, bool succeeded) {
                // An earlier move's late end must not end the one that runs now.
                if (m_moveCameraStatus == QmlEnums::TaskStatus::TaskStatusInProgress
                    && taskId != m_runningMove)
                    return;
                // Reached by the end of the running move, or by any end that arrives while no move
                // is in progress.
                m_moveCameraStatus = succeeded ? QmlEnums::TaskStatus::TaskStatusCompleted
                                               : QmlEnums::TaskStatus::TaskStatusErrored;
                emit moveCameraStatusChanged();
            });
        // Works like the handler for moves but with its own status and id, so a move and an offset
        // change can run side by side without ending each other.
        connect(orbit.get(), &QGVImpl::OrbitGeoElementCameraControllerImpl::setTargetOffsetsCompleted, this,
            [this](const QUuid &taskId, bool succeeded) {
                // If task A was cancelled and B has started since, the late end of A carries
                // another id than m_runningOffsets and is dropped; B's own end matches and goes
                // on.
                if (m_setTargetOffsetsStatus == QmlEnums::TaskStatus::TaskStatusInProgress
                    && taskId != m_runningOffsets)
                    return;
                m_setTargetOffsetsStatus = succeeded ? QmlEnums::TaskStatus::TaskStatusCompleted
                                                     : QmlEnums::TaskStatus::TaskStatusErrored;
                emit setTargetOffsetsStatusChanged();
            });
    }
}

QmlOrbitGeoElementCameraController::~QmlOrbitGeoElementCameraController() = default;

// Casts the controller held by the base class on every call, so no second pointer has to be kept
// in step with it. The returned shared pointer keeps the controller alive while the caller uses
// it.
std::shared_ptr<QGVImpl::OrbitGeoElementCameraControllerImpl>
QmlOrbitGeoElementCameraController::rtOrbitGeoElementCameraControllerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::OrbitGeoElementCameraControllerImpl>(
        rtCameraControllerImplSP());
}

// Takes an id as returned by moveCamera or setTargetOffsets.
bool QmlOrbitGeoElementCameraController::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

double QmlOrbitGeoElementCameraController::cameraDistance() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    // A return of 0.0 can be a real distance of zero or mean that there is no orbit controller;
    // callers cannot tell the two apart.
    return impl ? impl->cameraDistance() : 0.0;
}

void QmlOrbitGeoElementCameraController::setCameraDistance(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitGeoElementCameraControllerImplSP())
        impl->setCameraDistance(value);
}

double QmlOrbitGeoElementCameraController::cameraHeadingOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->cameraHeadingOffset() : 0.0;
}

void QmlOrbitGeoElementCameraController::setCameraHeadingOffset(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitGeoElementCameraControllerImplSP())
        impl->setCameraHeadingOffset(value);
}

double QmlOrbitGeoElementCameraController::cameraPitchOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->cameraPitchOffset() : 0.0;
}

void QmlOrbitGeoElementCameraController::setCameraPitchOffset(double value)
{
    // The core announces the change itself.
    if (const auto impl = rtOrbitGeoElementCameraControllerImplSP())
        impl->setCameraPitchOffset(value);
}

bool QmlOrbitGeoElementCameraController::cameraDistanceInteractive() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isCameraDistanceInteractive() : false;
}

// Unlike the three forwarded values, this flag is announced here. The comparison comes first, so
// writing the present value has no effect and sends no signal, which keeps two-way QML bindings
// from triggering each other endlessly.
void QmlOrbitGeoElementCameraController::setCameraDistanceInteractive(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isCameraDistanceInteractive() == value)
        return;
    impl->setCameraDistanceInteractive(value);
    emit cameraDistanceInteractiveChanged();
}

bool QmlOrbitGeoElementCameraController::cameraHeadingOffsetInteractive() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isCameraHeadingOffsetInteractive() : false;
}

// The old value is read from the core and not from a copy here, so a change made directly in the
// core is taken into account.
void QmlOrbitGeoElementCameraController::setCameraHeadingOffsetInteractive(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isCameraHeadingOffsetInteractive() == value)
        return;
    impl->setCameraHeadingOffsetInteractive(value);
    emit cameraHeadingOffsetInteractiveChanged();
}

bool QmlOrbitGeoElementCameraController::cameraPitchOffsetInteractive() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isCameraPitchOffsetInteractive() : false;
}

// Changes only the interactive flag; the pitch offset itself stays as it is.
void QmlOrbitGeoElementCameraController::setCameraPitchOffsetInteractive(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isCameraPitchOffsetInteractive() == value)
        return;
    impl->setCameraPitchOffsetInteractive(value);
    emit cameraPitchOffsetInteractiveChanged();
}

double QmlOrbitGeoElementCameraController::maxCameraDistance() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->maxCameraDistance() : 0.0;
}

// Writes only when the value differs or a NaN is involved. With 1000 stored, setting 1000 again
// makes all three tests false and returns; setting 2000 is written and announced. With NaN stored,
// setting NaN writes and announces again, because NaN never counts as equal. The other limit
// setters below use the same test.
void QmlOrbitGeoElementCameraController::setMaxCameraDistance(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(
            impl->maxCameraDistance() != value || std::isnan(impl->maxCameraDistance()) || std::isnan(value)))
        return;
    // The value goes to the core as given; its order against the minimum distance is not checked
    // at this level.
    impl->setMaxCameraDistance(value);
    // Sent after the write, so a handler that reads the property back gets what the core now
    // holds.
    emit maxCameraDistanceChanged();
}

double QmlOrbitGeoElementCameraController::maxCameraHeadingOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->maxCameraHeadingOffset() : 0.0;
}

// Only the limit is announced here. Should the core also move the heading offset, that reaches QML
// through the forwarded cameraHeadingOffsetChanged.
void QmlOrbitGeoElementCameraController::setMaxCameraHeadingOffset(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(impl->maxCameraHeadingOffset() != value || std::isnan(impl->maxCameraHeadingOffset())
            || std::isnan(value)))
        return;
    impl->setMaxCameraHeadingOffset(value);
    emit maxCameraHeadingOffsetChanged();
}

double QmlOrbitGeoElementCameraController::maxCameraPitchOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->maxCameraPitchOffset() : 0.0;
}

void QmlOrbitGeoElementCameraController::setMaxCameraPitchOffset(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(impl->maxCameraPitchOffset() != value || std::isnan(impl->maxCameraPitchOffset())
            || std::isnan(value)))
        return;
    impl->setMaxCameraPitchOffset(value);
    emit maxCameraPitchOffsetChanged();
}

double QmlOrbitGeoElementCameraController::minCameraDistance() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->minCameraDistance() : 0.0;
}

// Sets this limit alone. To move the whole range, set both limits; each one sends its own signal.
void QmlOrbitGeoElementCameraController::setMinCameraDistance(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(
            impl->minCameraDistance() != value || std::isnan(impl->minCameraDistance()) || std::isnan(value)))
        return;
    impl->setMinCameraDistance(value);
    emit minCameraDistanceChanged();
}

double QmlOrbitGeoElementCameraController::minCameraHeadingOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->minCameraHeadingOffset() : 0.0;
}

// Headings are compared as plain numbers: -180 and 180 count as different, although they point the
// same way.
void QmlOrbitGeoElementCameraController::setMinCameraHeadingOffset(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(impl->minCameraHeadingOffset() != value || std::isnan(impl->minCameraHeadingOffset())
            || std::isnan(value)))
        return;
    impl->setMinCameraHeadingOffset(value);
    emit minCameraHeadingOffsetChanged();
}

double QmlOrbitGeoElementCameraController::minCameraPitchOffset() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->minCameraPitchOffset() : 0.0;
}

// With 10 stored, writing 10 is ignored, while writing 10.5 reaches the core and sends one signal.
void QmlOrbitGeoElementCameraController::setMinCameraPitchOffset(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(impl->minCameraPitchOffset() != value || std::isnan(impl->minCameraPitchOffset())
            || std::isnan(value)))
        return;
    impl->setMinCameraPitchOffset(value);
    emit minCameraPitchOffsetChanged();
}

bool QmlOrbitGeoElementCameraController::autoHeadingEnabled() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isAutoHeadingEnabled() : false;
}

// The three automatic flags for heading, pitch and roll are independent; setting one neither reads
// nor changes the others.
void QmlOrbitGeoElementCameraController::setAutoHeadingEnabled(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isAutoHeadingEnabled() == value)
        return;
    impl->setAutoHeadingEnabled(value);
    emit autoHeadingEnabledChanged();
}

bool QmlOrbitGeoElementCameraController::autoPitchEnabled() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isAutoPitchEnabled() : false;
}

// The early return also covers a missing controller, so no signal is sent for a value that was not
// stored.
void QmlOrbitGeoElementCameraController::setAutoPitchEnabled(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isAutoPitchEnabled() == value)
        return;
    impl->setAutoPitchEnabled(value);
    emit autoPitchEnabledChanged();
}

bool QmlOrbitGeoElementCameraController::autoRollEnabled() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->isAutoRollEnabled() : false;
}

void QmlOrbitGeoElementCameraController::setAutoRollEnabled(bool value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || impl->isAutoRollEnabled() == value)
        return;
    impl->setAutoRollEnabled(value);
    emit autoRollEnabledChanged();
}

float QmlOrbitGeoElementCameraController::targetVerticalScreenFactor() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->targetVerticalScreenFactor() : 0.0f;
}

// The parameter is a float, so a QML number is rounded before it is compared: 0.1 arrives as about
// 0.100000001. A value read back in QML may therefore differ slightly from the one written, while
// 0.5 is exact and comes back unchanged.
void QmlOrbitGeoElementCameraController::setTargetVerticalScreenFactor(float value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl
        || !(impl->targetVerticalScreenFactor() != value || std::isnan(impl->targetVerticalScreenFactor())
            || std::isnan(value)))
        return;
    impl->setTargetVerticalScreenFactor(value);
    emit targetVerticalScreenFactorChanged();
}

double QmlOrbitGeoElementCameraController::targetOffsetX() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->targetOffsetX() : 0.0;
}

// Writes one axis directly, without a task id or a status. setTargetOffsets takes all three axes
// and a duration in one task.
void QmlOrbitGeoElementCameraController::setTargetOffsetX(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || !(impl->targetOffsetX() != value || std::isnan(impl->targetOffsetX()) || std::isnan(value)))
        return;
    impl->setTargetOffsetX(value);
    emit targetOffsetXChanged();
}

double QmlOrbitGeoElementCameraController::targetOffsetY() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->targetOffsetY() : 0.0;
}

// Goes to the core even while a setTargetOffsets task runs; that status is not looked at here.
void QmlOrbitGeoElementCameraController::setTargetOffsetY(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || !(impl->targetOffsetY() != value || std::isnan(impl->targetOffsetY()) || std::isnan(value)))
        return;
    impl->setTargetOffsetY(value);
    emit targetOffsetYChanged();
}

double QmlOrbitGeoElementCameraController::targetOffsetZ() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? impl->targetOffsetZ() : 0.0;
}

// To set all axes with these setters takes three calls, each with its own signal, so a handler can
// see a state in which only some of them have changed.
void QmlOrbitGeoElementCameraController::setTargetOffsetZ(double value)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!impl || !(impl->targetOffsetZ() != value || std::isnan(impl->targetOffsetZ()) || std::isnan(value)))
        return;
    impl->setTargetOffsetZ(value);
    emit targetOffsetZChanged();
}

// Starts a move by the given amounts and returns the task id without waiting; the outcome shows in
// moveCameraStatus. While a move is in progress, another call is refused and returns the invalid
// id, and the running move goes on.
QString QmlOrbitGeoElementCameraController::moveCamera(
    double distanceDelta, double headingDelta, double pitchDelta, float duration)
{
    if (refuseWhileInProgress(this, m_moveCameraStatus, operationInProgressText(QStringLiteral("moveCamera")),
            QML_MAP(),
            "QString QmlOrbitGeoElementCameraController::moveCamera(double, double, double, float)"))
        return invalidTaskId();
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    // Without an orbit controller the watcher is null; the steps below still run and have to cope
    // with that.
    const auto watcher = impl ? impl->moveCamera(distanceDelta, headingDelta, pitchDelta, duration) : nullptr;
    // trackTask gets the address of the status field and a callback that announces it, so both the
    // field and this object have to be there for as long as the task is tracked.
    const QString taskId
        = trackTask(watcher, &m_moveCameraStatus, [this] { emit moveCameraStatusChanged(); });
    // This id is what the completion handler compares. It must be replaced on every start, or the
    // end of the new move would be taken for that of an earlier one and ignored, leaving the
    // status in progress.
    m_runningMove = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    // Comes last, so a handler that reads the status runs when the new id is already in place.
    emit moveCameraStatusChanged();
    return taskId;
}

// The return type is QmlObject because the target can be any kind of geo element; the factory
// makes the QML object from the core one.
QmlObject *QmlOrbitGeoElementCameraController::targetGeoElement() const
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    return impl ? QmlGeoElementFactory::create(impl->targetGeoElement()) : nullptr;
}

// The target can be set only once. A null element or a missing controller is passed over without a
// message, whereas a second target or an object that is not a geo element is recorded as a
// refusal.
void QmlOrbitGeoElementCameraController::setTargetGeoElement(QmlObject *element)
{
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    if (!element || !impl)
        return;
    static const char *function = "void QmlOrbitGeoElementCameraController::setTargetGeoElement(QmlObject*)";
    // Tested before the type of the new element, so once a target is set, every further one gets
    // this message, even the same element again.
    if (impl->targetGeoElement()) {
        setRefusal(
            QML_MAP(), function, QStringLiteral("targetGeoElement may not be changed after it's been set."));
        return;
    }
    // QML can pass any QmlObject, so the kind is checked at run time; null means that it is not a
    // geo element.
    QmlGeoElement *geoElement = QmlGeoElement::fromQObject(element);
    if (!geoElement) {
        setRefusal(QML_MAP(), function, QStringLiteral("targetGeoElement is not a GeoElement."));
        return;
    }
    // The core gets the element's own core object, not the QML wrapper.
    impl->setTargetGeoElement(geoElement->rtGeoElementImplSP());
    emit targetGeoElementChanged();
}

// Sends all three offsets to the core as one task, where the single setters write one axis each.
// It follows the same course as moveCamera, with its own status and id.
QString QmlOrbitGeoElementCameraController::setTargetOffsets(double x, double y, double z, float duration)
{
    // Only this operation's own status is tested, so a running camera move does not block it.
    if (refuseWhileInProgress(this, m_setTargetOffsetsStatus,
            operationInProgressText(QStringLiteral("setTargetOffsets")), QML_MAP(),
            "QString QmlOrbitGeoElementCameraController::setTargetOffsets(double, double, double, float)"))
        return invalidTaskId();
    const auto impl = rtOrbitGeoElementCameraControllerImplSP();
    const auto watcher = impl ? impl->setTargetOffsets(x, y, z, duration) : nullptr;
    const QString taskId
        = trackTask(watcher, &m_setTargetOffsetsStatus, [this] { emit setTargetOffsetsStatusChanged(); });
    // A watcher that is missing or not valid leaves a null id, so the id of the previous task is
    // not kept by mistake.
    m_runningOffsets = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit setTargetOffsetsStatusChanged();
    return taskId;
}
