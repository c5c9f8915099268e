#pragma once

#include "QmlGeoElement.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class EncFeatureImpl;
class GeoElementImpl;
class ObjectImpl;
} // namespace QGVImpl

class QmlAttributeListModel;
class QmlGeometry;

// One object of a chart ("EncFeature", not creatable): object class acronym and name, attributes,
// geometry. Every hand-out is a new wrapper over the shared core feature; the geometry it follows is kept
// on the core feature.
class QmlEncFeature : public QmlObject, public QmlGeoElement
{
    Q_OBJECT

    Q_PROPERTY(QString acronym READ acronym CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    // A new model on every read; null when the core has no attributes.
    Q_PROPERTY(QmlAttributeListModel *attributes READ attributes CONSTANT)
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)

public:
    QmlEncFeature(const std::shared_ptr<QGVImpl::EncFeatureImpl> &impl, QObject *parent);
    ~QmlEncFeature() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::EncFeatureImpl *rtEncFeatureImpl() const { return m_impl.get(); }
    virtual QGVImpl::EncFeatureImpl *rtEncFeatureImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    std::shared_ptr<QGVImpl::EncFeatureImpl> rtEncFeatureImplSP() const { return m_impl; }

    const QGVImpl::GeoElementImpl *rtGeoElementImpl() const override;
    QGVImpl::GeoElementImpl *rtGeoElementImpl() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const override;
    QmlGeometry *geometry() const override;
    // Not compared: the same geometry again emits again. Null clears the geometry and stops following
    // the one set before.
    void setGeometry(QmlGeometry *geometry) override;
    QmlAttributeListModel *attributes() const override;

    QString acronym() const;
    QString description() const;
    // The name of an S-57 attribute; empty when unknown.
    Q_INVOKABLE QString attributeDescription(const QString &acronym) const;

signals:
    void geometryChanged();

private:
    std::shared_ptr<QGVImpl::EncFeatureImpl> m_impl;
};
