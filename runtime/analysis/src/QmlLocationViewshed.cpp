/*
 * Exposes a viewshed at a point to QML by forwarding to a LocationViewshedImpl that the base class
 * holds as a general analysis object. Each access casts that object down first, and the getters
 * fall back to null or 0.0 when the cast gives nothing. Setters pass the value on before they emit
 * the change signal, so a handler reads the new state. Cameras and points declared as children
 * arrive through objectAppend() and take the same setters as property assignments.
 */
#include "QmlLocationViewshed.h"

#include "CameraImpl.h"
#include "LocationViewshedImpl.h"
#include "PointImpl.h"
#include "QmlCamera.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

#include <QPointer>

QmlLocationViewshed::QmlLocationViewshed(QObject *parent)
    : QmlLocationViewshed(std::make_shared<QGVImpl::LocationViewshedImpl>(), parent)
{ }

QmlLocationViewshed::QmlLocationViewshed(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlViewshed(impl, parent)
{ }

QmlLocationViewshed::~QmlLocationViewshed() = default;

QGVImpl::LocationViewshedImpl *QmlLocationViewshed::rtLocationViewshedImpl() const
{
    return rtLocationViewshedImplSP().get();
}

std::shared_ptr<QGVImpl::LocationViewshedImpl> QmlLocationViewshed::rtLocationViewshedImplSP() const
{
    // The cast yields null when the base holds no analysis or one of another kind, which is why
    // callers test the result.
    return std::dynamic_pointer_cast<QGVImpl::LocationViewshedImpl>(rtAnalysisImplSP());
}

QmlCamera *QmlLocationViewshed::initCamera() const
{
    const auto impl = rtLocationViewshedImplSP();
    return impl ? javaScriptOwned<QmlCamera>(impl->initCamera()) : nullptr;
}

void QmlLocationViewshed::setInitCamera(QmlCamera *camera)
{
    auto *impl = rtLocationViewshedImpl();
    // A null camera is dropped before the instantiation check: it reports no error and leaves the
    // current camera in place.
    if (!camera || !impl)
        return;
    if (!isInstantiating()) {
        setError(errorWithMessage(QStringLiteral("Error:  Cannot change the initCamera after it is "
                                                 "instantiated.  Use updateFromCamera() instead")));
        return;
    }
    // Without this, a camera assigned earlier would still overwrite the new one whenever it
    // changed. On the first call the connection is empty and disconnecting it does nothing.
    disconnect(m_initCameraConnection);
    // A camera declared inline builds its implementation while QML sets its values: follow it to the end.
    QPointer<QmlCamera> followed(camera);
    // With this as the context object the connection ends with the viewshed, so the raw impl is
    // not used after it; the QPointer covers the camera, which may be destroyed first.
    m_initCameraConnection = connect(camera, &QmlObject::objectChanged, this, [this, impl, followed] {
        if (!followed)
            return;
        impl->setInitCamera(followed->rtCameraImplSP());
        emit initCameraChanged();
    });
    // The camera is also applied at once, since one that is already complete may never emit
    // objectChanged again.
    impl->setInitCamera(camera->rtCameraImplSP());
    emit initCameraChanged();
}

QmlPoint *QmlLocationViewshed::location() const
{
    const auto impl = rtLocationViewshedImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->location()) : nullptr;
}

void QmlLocationViewshed::setLocation(QmlPoint *location)
{
    auto *impl = rtLocationViewshedImpl();
    setPointValue(
        "location", location,
        [impl](const std::shared_ptr<QGVImpl::PointImpl> &point) { impl->setLocation(point); },
        [this] { emit locationChanged(); });
}

double QmlLocationViewshed::heading() const
{
    const auto impl = rtLocationViewshedImplSP();
    return impl ? impl->heading() : 0.0;
}

void QmlLocationViewshed::setHeading(double heading)
{
    const auto impl = rtLocationViewshedImplSP();
    // An unchanged value returns before the signal, so bindings on heading are not evaluated again
    // for nothing.
    if (!impl || !differs(impl->heading(), heading))
        return;
    impl->setHeading(heading);
    emit headingChanged();
}

double QmlLocationViewshed::pitch() const
{
    const auto impl = rtLocationViewshedImplSP();
    return impl ? impl->pitch() : 0.0;
}

void QmlLocationViewshed::setPitch(double pitch)
{
    const auto impl = rtLocationViewshedImplSP();
    if (!impl || !differs(impl->pitch(), pitch))
        return;
    impl->setPitch(pitch);
    emit pitchChanged();
}

void QmlLocationViewshed::updateFromCamera(QmlCamera *camera)
{
    if (const auto impl = rtLocationViewshedImplSP())
        impl->updateFromCamera(camera ? camera->rtCameraImplSP() : nullptr);
}

QQmlListProperty<QObject> QmlLocationViewshed::objects()
{
    // Only the append function is this class's own; counting, reading and clearing use the
    // QmlObject versions.
    return QQmlListProperty<QObject>(this, nullptr, &QmlLocationViewshed::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlLocationViewshed::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *viewshed = qobject_cast<QmlLocationViewshed *>(list->object);
    if (!object || !viewshed)
        return;
    if (auto *camera = qobject_cast<QmlCamera *>(object))
        viewshed->setInitCamera(camera);
    else if (auto *point = qobject_cast<QmlPoint *>(object))
        viewshed->setLocation(point);
    // The child joins the general list whatever its type, so a camera or point is both applied and
    // listed, and other objects are only listed.
    QmlObject::objectAppend(list, object);
}
