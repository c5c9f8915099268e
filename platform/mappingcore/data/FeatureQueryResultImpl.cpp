#include "FeatureQueryResultImpl.h"

#include "FeatureImpl.h"
#include "FieldImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

FeatureIteratorImpl::FeatureIteratorImpl(const QList<std::shared_ptr<FeatureImpl>> &features)
    : m_features(features)
{ }

FeatureIteratorImpl::~FeatureIteratorImpl() = default;

std::shared_ptr<FeatureImpl> FeatureIteratorImpl::next()
{
    return hasNext() ? m_features.at(m_position++) : nullptr;
}

FeatureSetImpl::~FeatureSetImpl() = default;

FeatureQueryResultImpl::FeatureQueryResultImpl(const QList<std::shared_ptr<FieldImpl>> &fields,
    Qelvo::TerrikRuntime::GeometryType geometryType,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
    const QList<std::shared_ptr<FeatureImpl>> &features)
    : m_fields(fields)
    , m_geometryType(geometryType)
    , m_spatialReference(spatialReference)
    , m_iterator(std::make_shared<FeatureIteratorImpl>(features))
{ }

FeatureQueryResultImpl::~FeatureQueryResultImpl() = default;

} // namespace QGVImpl
