/*
 * Builds an immutable core camera from values declared in QML and offers moves that return new
 * cameras. During creation each accepted setter stores its value and calls rebuild, which replaces
 * the core camera and emits objectChanged. The getters read the stored values until creation ends
 * and the built camera after that. From then on the setters do nothing, and only a change of the
 * followed location point triggers another rebuild.
 */
#include "QmlCamera.h"

#include "CameraImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

#include <QQmlEngine>

#include <cmath>

namespace {
// NaN stands for an unset value and differs from everything, itself included: 10 against 10 is
// false, NaN against NaN is true.
bool differs(double a, double b)
{
    return a != b || std::isnan(a) || std::isnan(b);
}

std::shared_ptr<QGVImpl::PointImpl> pointOf(const QmlPoint *point)
{
    return point ? point->rtPointImplSP() : nullptr;
}
} // namespace

// No core camera exists until the first rebuild, so until then the moves return null and equals
// gives false.
QmlCamera::QmlCamera(QObject *parent)
    : QmlObject(parent)
{ }

QmlCamera::QmlCamera(const std::shared_ptr<QGVImpl::CameraImpl> &camera, QObject *parent)
    : QmlObject(parent)
    , m_camera(camera)
{
    connectSignals();
}

QmlCamera::~QmlCamera() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCamera::rtObjectImplSP() const
{
    return m_camera;
}

bool QmlCamera::readsDeclared() const
{
    return isInstantiating() || !m_camera;
}

void QmlCamera::componentComplete()
{
    QmlObject::componentComplete();
    // The setters emit no property signals of their own, so the values are announced here in one
    // go. NaN values stay silent.
    if (m_location || (m_camera && m_camera->location()))
        emit locationChanged();
    if (!std::isnan(heading()))
        emit headingChanged();
    if (!std::isnan(pitch()))
        emit pitchChanged();
    if (!std::isnan(roll()))
        emit rollChanged();
    if (!std::isnan(distance()))
        emit distanceChanged();
}

// Runs for each accepted value, so early cameras are incomplete: a heading of 90 set first builds
// one with a null point and NaN pitch and roll.
void QmlCamera::rebuild()
{
    const auto point = pointOf(m_location);
    // A NaN distance picks the constructor without one. With 500, the camera is built with that
    // distance and m_builtDistance becomes 500.
    if (std::isnan(m_distance)) {
        m_camera = std::make_shared<QGVImpl::CameraImpl>(point, m_heading, m_pitch, m_roll);
    } else {
        m_builtDistance = m_distance;
        m_camera = std::make_shared<QGVImpl::CameraImpl>(point, m_distance, m_heading, m_pitch, m_roll);
    }
    connectSignals();
    // Comes after the swap, so that listeners fetching the implementation get the new camera.
    emit objectChanged();
}

QmlPoint *QmlCamera::location() const
{
    if (readsDeclared())
        return m_location;
    return javaScriptOwned<QmlPoint>(m_camera->location());
}

void QmlCamera::setLocation(QmlPoint *location)
{
    if (!location || !isInstantiating())
        return;
    if (m_location && m_location->equals(location))
        return;
    m_location = location;
    // Without this, a point set earlier would go on triggering rebuilds.
    disconnect(m_locationConnection);
    m_locationConnection = connect(location, &QmlObject::objectChanged, this, [this] {
        // Rebuilds before announcing, so that a binding on location reads the new camera. This
        // also works after creation, unlike the setters.
        rebuild();
        emit locationChanged();
    });
    rebuild();
}

// The reference lets heading, pitch, roll and distance share one rule: accepted only during
// creation, and only when different.
void QmlCamera::setDeclared(double &stored, double value)
{
    if (!isInstantiating() || !differs(stored, value))
        return;
    stored = value;
    rebuild();
}

double QmlCamera::heading() const
{
    return readsDeclared() ? m_heading : m_camera->heading();
}

void QmlCamera::setHeading(double heading)
{
    setDeclared(m_heading, heading);
}

double QmlCamera::pitch() const
{
    return readsDeclared() ? m_pitch : m_camera->pitch();
}

void QmlCamera::setPitch(double pitch)
{
    setDeclared(m_pitch, pitch);
}

double QmlCamera::roll() const
{
    return readsDeclared() ? m_roll : m_camera->roll();
}

void QmlCamera::setRoll(double roll)
{
    setDeclared(m_roll, roll);
}

double QmlCamera::distance() const
{
    // Does not go through readsDeclared, because the distance is kept here and not read back from
    // the core camera.
    return isInstantiating() ? m_distance : m_builtDistance;
}

void QmlCamera::setDistance(double distance)
{
    setDeclared(m_distance, distance);
}

bool QmlCamera::equals(QmlCamera *camera) const
{
    // Without a core camera the answer is false, even against another empty camera.
    if (!m_camera)
        return false;
    return *m_camera == (camera ? camera->rtCameraImplSP() : nullptr);
}

// The result belongs to the JavaScript engine, so C++ callers should not delete it.
QmlCamera *QmlCamera::derived(const std::shared_ptr<QGVImpl::CameraImpl> &camera)
{
    return javaScriptOwned<QmlCamera>(camera);
}

QmlCamera *QmlCamera::elevate(double deltaAltitude) const
{
    return m_camera ? derived(m_camera->elevate(deltaAltitude)) : nullptr;
}

QmlCamera *QmlCamera::moveForward(double distance) const
{
    return m_camera ? derived(m_camera->moveForward(distance)) : nullptr;
}

QmlCamera *QmlCamera::moveTo(QmlPoint *location) const
{
    // A null point is passed on to the core as null. This camera itself stays unchanged, as with
    // the other moves.
    return m_camera ? derived(m_camera->moveTo(pointOf(location))) : nullptr;
}

QmlCamera *QmlCamera::moveToward(QmlPoint *targetPoint, double distance) const
{
    return m_camera ? derived(m_camera->moveToward(pointOf(targetPoint), distance)) : nullptr;
}

QmlCamera *QmlCamera::rotateAround(
    QmlPoint *targetPoint, double deltaHeading, double deltaPitch, double deltaRoll) const
{
    return m_camera
        ? derived(m_camera->rotateAround(pointOf(targetPoint), deltaHeading, deltaPitch, deltaRoll))
        : nullptr;
}

QmlCamera *QmlCamera::rotateTo(double heading, double pitch, double roll) const
{
    return m_camera ? derived(m_camera->rotateTo(heading, pitch, roll)) : nullptr;
}

QmlCamera *QmlCamera::zoomToward(QmlPoint *targetPoint, double factor) const
{
    return m_camera ? derived(m_camera->zoomToward(pointOf(targetPoint), factor)) : nullptr;
}

QGVImpl::CameraImpl *QmlCamera::rtCameraImpl()
{
    return m_camera.get();
}

const QGVImpl::CameraImpl *QmlCamera::rtCameraImpl() const
{
    return m_camera.get();
}

// Null before the first rebuild. Each rebuild makes a new object, so holders need to fetch it
// again on objectChanged.
std::shared_ptr<QGVImpl::CameraImpl> QmlCamera::rtCameraImplSP()
{
    return m_camera;
}

std::shared_ptr<QGVImpl::CameraImpl> QmlCamera::rtCameraImplSP() const
{
    return m_camera;
}
