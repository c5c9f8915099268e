#include "QmlMapView.h"

#include "MapViewImpl.h"

QmlMapView::QmlMapView(QQuickItem *parent)
    : QmlGeoView(parent)
    , m_impl(std::make_shared<QGVImpl::MapViewImpl>(static_cast<int>(width()), static_cast<int>(height())))
{
    connectSignals();
}

QmlMapView::~QmlMapView() = default;

void QmlMapView::connectSignals()
{
    QmlGeoView::connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlMapView::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::GeoViewImpl *QmlMapView::rtGeoViewImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoViewImpl *QmlMapView::rtGeoViewImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlMapView::rtGeoViewImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlMapView::rtGeoViewImplSP() const
{
    return m_impl;
}

double QmlMapView::currentViewScale() const
{
    return m_impl->scale();
}

QQmlListProperty<QObject> QmlMapView::objects()
{
    return QQmlListProperty<QObject>(
        this, nullptr, &QmlMapView::objectAppend, &QmlMapView::objectsCount, nullptr, nullptr);
}

void QmlMapView::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *view = qobject_cast<QmlMapView *>(list->object);
    if (!object || !view)
        return;
    if (object->qt_metacast("QQuickItem")) {
        static_cast<QQuickItem *>(object->qt_metacast("QQuickItem"))->setParentItem(view);
        return;
    }
    QmlGeoView::geoViewObjectAppend(list, object);
}

int QmlMapView::objectsCount(QQmlListProperty<QObject> *)
{
    return 0;
}
