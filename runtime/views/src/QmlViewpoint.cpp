/*
 * Holds what both kinds of viewpoint share: the declared rotation and camera, the built value, and
 * the rules for when each is read or written. During creation the setters store a part and call
 * the subclass's update, which builds a new value from the parts. Getters answer from the declared
 * parts until creation ends and a value exists, then from the value. NaN stands for a rotation
 * that was not set.
 */
#include "QmlViewpoint.h"

#include "CameraImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCamera.h"
#include "QmlJavaScriptOwned.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

#include <cmath>

QmlViewpoint::QmlViewpoint(QObject *parent)
    : QmlObject(parent)
{ }

QmlViewpoint::QmlViewpoint(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent)
    : QmlObject(parent)
    , m_viewpoint(viewpoint)
{
    connectSignals();
}

QmlViewpoint::~QmlViewpoint() = default;

void QmlViewpoint::componentComplete()
{
    QmlObject::componentComplete();
    // setRotation emits no rotationChanged of its own, so a rotation that was set is announced
    // here.
    if (!std::isnan(rotation()))
        emit rotationChanged();
    // Looks at the value as well, since JSON can supply a camera without a declared one.
    if (m_camera || (m_viewpoint && m_viewpoint->camera()))
        emit cameraChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlViewpoint::rtObjectImplSP() const
{
    return m_viewpoint;
}

const QGVImpl::ViewpointImpl *QmlViewpoint::rtViewpointImpl() const
{
    return m_viewpoint.get();
}

QGVImpl::ViewpointImpl *QmlViewpoint::rtViewpointImpl()
{
    return m_viewpoint.get();
}

std::shared_ptr<QGVImpl::ViewpointImpl> QmlViewpoint::rtViewpointImplSP() const
{
    return m_viewpoint;
}

QString QmlViewpoint::toJsonString() const
{
    return m_viewpoint ? m_viewpoint->toJson() : QString();
}

QJsonObject QmlViewpoint::unknownJsonObj() const
{
    return m_viewpoint ? m_viewpoint->unknownJson() : QJsonObject();
}

QJsonObject QmlViewpoint::unsupportedJsonObj() const
{
    return m_viewpoint ? m_viewpoint->unsupportedJson() : QJsonObject();
}

void QmlViewpoint::setJson(const QJsonValue &) { }

bool QmlViewpoint::applyJson(const QJsonValue &json)
{
    if (!isInstantiating()) {
        setRefusal(QML_MAP(), Q_FUNC_INFO,
            QStringLiteral("Error:  Cannot change the json of a Viewpoint after it is instantiated"));
        return false;
    }
    // Replaces any value built from parts so far; a part set later during creation can replace
    // this one in turn.
    m_viewpoint = QGVImpl::ViewpointImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    return true;
}

QmlEnums::ViewpointType QmlViewpoint::viewpointType() const
{
    return QmlEnums::ViewpointType::ViewpointTypeUnknown;
}

void QmlViewpoint::setViewpointImpl(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint)
{
    m_viewpoint = viewpoint;
    connectSignals();
    emit objectChanged();
}

bool QmlViewpoint::readsDeclared() const
{
    return isInstantiating() || !m_viewpoint;
}

double QmlViewpoint::rotation() const
{
    return readsDeclared() ? m_rotation : m_viewpoint->rotation();
}

void QmlViewpoint::setNumber(double &stored, double value)
{
    if (!isInstantiating())
        return;
    // Writing 45 over 45 stops here. NaN equals nothing, so writing it stores and rebuilds.
    if (stored == value && !std::isnan(stored) && !std::isnan(value))
        return;
    stored = value;
    update();
}

void QmlViewpoint::setRotation(double rotation)
{
    setNumber(m_rotation, rotation);
}

QmlCamera *QmlViewpoint::camera() const
{
    if (readsDeclared())
        return m_camera;
    return javaScriptOwned<QmlCamera>(m_viewpoint->camera());
}

void QmlViewpoint::follow(QObject *part, QMetaObject::Connection &connection, void (QmlViewpoint::*changed)())
{
    // Cut first, so that a replaced part no longer causes rebuilds. part must be a QmlObject: the
    // cast is unchecked.
    disconnect(connection);
    connection = connect(static_cast<QmlObject *>(part), &QmlObject::objectChanged, this, [this, changed] {
        update();
        emit(this->*changed)();
    });
    update();
}

void QmlViewpoint::setCamera(QmlCamera *camera)
{
    if (!camera || !isInstantiating())
        return;
    // Stored before follow, which calls update at once and so reads m_camera. Null and writes
    // after creation are ignored.
    m_camera = camera;
    follow(camera, m_cameraConnection, &QmlViewpoint::cameraChanged);
}

void QmlViewpoint::appendPart(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *viewpoint = qobject_cast<QmlViewpoint *>(list->object);
    if (!viewpoint || !child)
        return;
    if (auto *camera = qobject_cast<QmlCamera *>(child))
        viewpoint->setCamera(camera);
    QmlObject::objectAppend(list, child);
}
