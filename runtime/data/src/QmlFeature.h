#pragma once

#include "QmlEnums.h"
#include "QmlGeoElement.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class FeatureImpl;
} // namespace QGVImpl

class QmlFeatureTable;

// One record of a feature table ("Feature"): attributes and a geometry. All state lives in the core's
// feature, so several wrappers of one feature behave alike.
class QmlFeature : public QmlObject, public QmlGeoElement
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::FeatureObjectType featureObjectType READ featureObjectType CONSTANT)
    Q_PROPERTY(QmlAttributeListModel *attributes READ attributes NOTIFY attributesChanged)
    Q_PROPERTY(QmlFeatureTable *featureTable READ featureTable CONSTANT)
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)

public:
    QmlFeature(const std::shared_ptr<QGVImpl::FeatureImpl> &feature, QObject *parent);
    ~QmlFeature() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::FeatureImpl *rtFeatureImpl() const;
    virtual QGVImpl::FeatureImpl *rtFeatureImpl();
    virtual const QGVImpl::FeatureImpl *rtObject() const;
    virtual QGVImpl::FeatureImpl *rtObject();
    const QGVImpl::GeoElementImpl *rtGeoElementImpl() const override;
    QGVImpl::GeoElementImpl *rtGeoElementImpl() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const override;
    virtual void emitAllChanged();
    QmlGeometry *geometry() const override;
    void setGeometry(QmlGeometry *geometry) override;
    QmlAttributeListModel *attributes() const override;

    std::shared_ptr<QGVImpl::FeatureImpl> rtFeatureImplSP() { return m_feature; }
    std::shared_ptr<QGVImpl::FeatureImpl> rtFeatureImplSP() const { return m_feature; }

    QmlEnums::FeatureObjectType featureObjectType() const;
    QmlFeatureTable *featureTable() const;

    Q_REVISION(4) Q_INVOKABLE bool refresh();

    // A list property over a QList<std::shared_ptr<QGVImpl::FeatureImpl>>; each element read makes a new
    // feature wrapper.
    static int listCount(QQmlListProperty<QmlFeature> *list);
    static QmlFeature *listAt(QQmlListProperty<QmlFeature> *list, int index);
    static void listAppend(QQmlListProperty<QmlFeature> *list, QmlFeature *feature);
    static void listClear(QQmlListProperty<QmlFeature> *list);

signals:
    void attributesChanged();
    void geometryChanged();

private:
    std::shared_ptr<QGVImpl::FeatureImpl> m_feature;
};

class QmlFeatureFactory
{
public:
    QmlFeatureFactory() = delete;

    // A new wrapper of the feature's object type (a Terrik feature or a plain one), owned by JavaScript;
    // null for null and for an unknown type.
    static QmlFeature *create(const std::shared_ptr<QGVImpl::FeatureImpl> &feature);
};
