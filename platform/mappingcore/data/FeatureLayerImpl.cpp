/*
 * Constructs the feature layer and the geoprocessing feature set, each of which just stores the
 * table or query result handed to it.
 */
#include "FeatureLayerImpl.h"

#include "FeatureTableImpl.h"

namespace QGVImpl {

FeatureLayerImpl::FeatureLayerImpl(const std::shared_ptr<FeatureTableImpl> &table)
    : m_table(table)
{ }

FeatureLayerImpl::~FeatureLayerImpl() = default;

GeoprocessingFeatureSetImpl::GeoprocessingFeatureSetImpl(
    const std::shared_ptr<FeatureQueryResultImpl> &features)
    : m_features(features)
{ }

GeoprocessingFeatureSetImpl::~GeoprocessingFeatureSetImpl() = default;

} // namespace QGVImpl
