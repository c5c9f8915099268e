/*
 * Declares a read-only feature set for QML that is both a QmlObject and a QmlFeatureSet. The
 * second base lets code treat it like other feature sets without knowing that it came from
 * geoprocessing. Its properties are constant, so QML gets no change signal and bindings do not
 * read them again.
 */
#pragma once

#include "QmlFeatureSet.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class FieldImpl;
class GeoprocessingFeatureSetImpl;
} // namespace QGVImpl

// The features a geoprocessing job takes or gives ("GeoprocessingFeatureSet"); made by the core only.
class QmlGeoprocessingFeatureSet : public QmlObject, public QmlFeatureSet
{
    Q_OBJECT

    Q_PROPERTY(bool transferLimitExceeded READ isTransferLimitExceeded CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QmlFeatureIterator *iterator READ iterator CONSTANT)

public:
    QmlGeoprocessingFeatureSet(
        const std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> &features, QObject *parent);
    ~QmlGeoprocessingFeatureSet() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Keeps the concrete type, where rtFeatureSetImplSP gives just the base; both share the same
    // object.
    std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> rtGeoprocessingFeatureSetImplSP() const
    {
        return m_features;
    }

    const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const override;
    QGVImpl::FeatureSetImpl *rtFeatureSetImpl() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const override;
    bool isTransferLimitExceeded() const;
    QQmlListProperty<QmlField> fields() const override;
    QmlEnums::GeometryType geometryType() const override;
    QmlSpatialReference *spatialReference() const override;
    QmlFeatureIterator *iterator() const override;

private:
    // Set by the constructor and not replaced afterwards by the methods here, which is what the
    // constant properties rely on.
    std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> m_features;
    // Mutable because the const getter fields() fills it. QML lists hold its address, so it must
    // stay a member of this object.
    mutable QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fields;
};
