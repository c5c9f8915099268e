#pragma once

#include "NetworkLocationImpl.h"
#include "PointImpl.h"
#include "QmlEnums.h"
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

// Lists of numbers are equal when of the same length with exactly equal numbers (a NaN equals nothing).
inline bool listDiffers(const QList<double> &current, const QList<double> &value)
{
    if (current.size() != value.size())
        return true;
    for (int i = 0; i < current.size(); ++i) {
        if (QmlGeocodingSupport::differs(current.at(i), value.at(i)))
            return true;
    }
    return false;
}

// The setters the located inputs share: compare, store, emit on change (a network location always).
template<typename Wrapper, typename Impl>
void setName(Wrapper *wrapper, Impl *impl, const QString &value)
{
    if (impl->name() == value)
        return;
    impl->setName(value);
    emit wrapper->nameChanged();
}

template<typename Wrapper, typename Impl>
void setCurbApproach(Wrapper *wrapper, Impl *impl, QmlEnums::CurbApproach value)
{
    if (static_cast<int>(value) == impl->curbApproach())
        return;
    impl->setCurbApproach(static_cast<int>(value));
    emit wrapper->curbApproachChanged();
}

template<typename Wrapper, typename Impl>
void setNetworkLocation(Wrapper *wrapper, Impl *impl, QmlNetworkLocation *location)
{
    impl->setNetworkLocation(location ? location->rtNetworkLocationImplSP() : nullptr);
    emit wrapper->networkLocationChanged();
}

template<typename Wrapper, typename Impl>
void setImpedanceCutoff(Wrapper *wrapper, Impl *impl, double value)
{
    if (!QmlGeocodingSupport::differs(impl->impedanceCutoff(), value))
        return;
    impl->setImpedanceCutoff(value);
    emit wrapper->impedanceCutoffChanged();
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
