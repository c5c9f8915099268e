#pragma once

#include "QmlFeatureSet.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class FieldImpl;
class GeoprocessingFeatureSetImpl;
} // namespace QGVImpl

// The features a geoprocessing job takes or gives. Only what feature sets share so far.
class QmlGeoprocessingFeatureSet : public QmlObject, public QmlFeatureSet
{
    Q_OBJECT

public:
    QmlGeoprocessingFeatureSet(
        const std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> &features, QObject *parent);
    ~QmlGeoprocessingFeatureSet() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> rtGeoprocessingFeatureSetImplSP() const
    {
        return m_features;
    }

    const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const override;
    QGVImpl::FeatureSetImpl *rtFeatureSetImpl() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const override;
    QQmlListProperty<QmlField> fields() const override;
    QmlEnums::GeometryType geometryType() const override;
    QmlSpatialReference *spatialReference() const override;
    QmlFeatureIterator *iterator() const override;

private:
    std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> m_features;
    mutable QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fields;
};
