#pragma once

#include "NetworkLocationImpl.h"
#include "PointImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNetworkLocation.h"
#include "QmlPoint.h"
#include "QmlPropertyConnection.h"
#include "StopImpl.h"

// What the wrappers of the located network inputs (stops, facilities, incidents) share.
namespace QmlNetworkSupport {

// The geometry follows its point: a later change of the point hands its implementation to the input again.
// A null write drops that link, so a later change of the earlier point cannot bring it back.
template<typename Wrapper>
void setGeometry(Wrapper *wrapper, QGVImpl::NetworkInputImpl *impl, QmlPoint *point)
{
    if (!point) {
        QmlPropertyConnection::drop(impl, "geometry");
        impl->setGeometry(nullptr);
        emit wrapper->geometryChanged();
        return;
    }
    QmlGeocodingSupport::follow(wrapper, impl, "geometry", point, [wrapper, impl](QmlPoint *value) {
        impl->setGeometry(value->rtPointImplSP());
        emit wrapper->geometryChanged();
    });
    impl->setGeometry(point->rtPointImplSP());
    emit wrapper->geometryChanged();
}

inline QmlPoint *geometry(const QGVImpl::NetworkInputImpl *impl)
{
    return javaScriptOwned<QmlPoint>(impl->geometry());
}

inline QmlNetworkLocation *networkLocation(const QGVImpl::NetworkInputImpl *impl)
{
    return javaScriptOwned<QmlNetworkLocation>(impl->networkLocation());
}

// The default list property's append: a Point becomes the geometry, a NetworkLocation the network location.
template<typename Wrapper>
void appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *wrapper = qobject_cast<Wrapper *>(list->object);
    if (!wrapper || !child)
        return;
    if (auto *point = qobject_cast<QmlPoint *>(child))
        wrapper->setGeometry(point);
    else if (auto *location = qobject_cast<QmlNetworkLocation *>(child))
        wrapper->setNetworkLocation(location);
    QmlObject::objectAppend(list, child);
}

} // namespace QmlNetworkSupport
