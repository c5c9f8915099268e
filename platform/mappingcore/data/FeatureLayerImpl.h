#pragma once

#include "FeatureQueryResultImpl.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class FeatureTableImpl;

// A layer that draws a feature table. The core keeps only the link between the two so far.
class FeatureLayerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit FeatureLayerImpl(const std::shared_ptr<FeatureTableImpl> &table);
    ~FeatureLayerImpl() override;

    std::shared_ptr<FeatureTableImpl> featureTable() const { return m_table; }

private:
    std::shared_ptr<FeatureTableImpl> m_table;
};

// The features a geoprocessing job takes or gives: a feature set over a table's current rows.
class GeoprocessingFeatureSetImpl : public ObjectImpl, public FeatureSetImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingFeatureSetImpl(const std::shared_ptr<FeatureQueryResultImpl> &features);
    ~GeoprocessingFeatureSetImpl() override;

    QList<std::shared_ptr<FieldImpl>> fields() const override { return m_features->fields(); }
    Qelvo::TerrikRuntime::GeometryType geometryType() const override { return m_features->geometryType(); }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const override
    {
        return m_features->spatialReference();
    }
    std::shared_ptr<FeatureIteratorImpl> iterator() const override { return m_features->iterator(); }

private:
    std::shared_ptr<FeatureQueryResultImpl> m_features;
};

} // namespace QGVImpl
