#pragma once

#include "QmlGeoElement.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class GeoElementImpl;
class ObjectImpl;
class WmsFeatureImpl;
} // namespace QGVImpl

class QmlAttributeListModel;
class QmlGeometry;

// A place a WMS described ("WmsFeature", not creatable): geometry and attributes. Every hand-out is a new
// wrapper over the shared core feature; the geometry it follows is kept on the core feature.
class QmlWmsFeature : public QmlObject, public QmlGeoElement
{
    Q_OBJECT

    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QmlAttributeListModel *attributes READ attributes NOTIFY attributesChanged)

public:
    QmlWmsFeature(const std::shared_ptr<QGVImpl::WmsFeatureImpl> &impl, QObject *parent);
    ~QmlWmsFeature() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::WmsFeatureImpl *rtWmsFeatureImpl() const { return m_impl.get(); }
    virtual QGVImpl::WmsFeatureImpl *rtWmsFeatureImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();

    const QGVImpl::GeoElementImpl *rtGeoElementImpl() const override;
    QGVImpl::GeoElementImpl *rtGeoElementImpl() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const override;
    QmlGeometry *geometry() const override;
    // Not compared: the same geometry again emits again. Null clears the geometry and stops following
    // the one set before.
    void setGeometry(QmlGeometry *geometry) override;
    QmlAttributeListModel *attributes() const override;

signals:
    void geometryChanged();
    // Part of the QML surface; nothing emits it.
    void attributesChanged();

private:
    std::shared_ptr<QGVImpl::WmsFeatureImpl> m_impl;
};
