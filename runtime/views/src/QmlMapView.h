#pragma once

#include "QmlGeoView.h"

namespace QGVImpl {
class MapViewImpl;
} // namespace QGVImpl

// The item that shows a 2D map ("MapView"). Items declared inside become its child items.
class QmlMapView : public QmlGeoView
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // Takes declared children; reads empty.
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlMapView(QQuickItem *parent = nullptr);
    ~QmlMapView() override;

    void connectSignals() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::GeoViewImpl *rtGeoViewImpl() const override;
    QGVImpl::GeoViewImpl *rtGeoViewImpl() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() const override;
    double currentViewScale() const override;

    QGVImpl::MapViewImpl *rtMapViewImpl() { return m_impl.get(); }
    const QGVImpl::MapViewImpl *rtMapViewImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::MapViewImpl> rtMapViewImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::MapViewImpl> rtMapViewImplSP() const { return m_impl; }

    QQmlListProperty<QObject> objects();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    static int objectsCount(QQmlListProperty<QObject> *list);

    std::shared_ptr<QGVImpl::MapViewImpl> m_impl;
};
