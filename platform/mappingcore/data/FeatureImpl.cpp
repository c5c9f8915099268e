#include "FeatureImpl.h"

#include "AttributeListImpl.h"
#include "FeatureTableImpl.h"

namespace QGVImpl {

GeoElementImpl::~GeoElementImpl() = default;

FeatureImpl::FeatureImpl(const std::shared_ptr<FeatureTableImpl> &table,
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
    : m_table(table)
    , m_attributes(attributes ? attributes : std::make_shared<AttributeListImpl>())
    , m_geometry(geometry)
{ }

FeatureImpl::~FeatureImpl() = default;

Qelvo::TerrikRuntime::FeatureObjectType FeatureImpl::featureObjectType() const
{
    return Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeFeature;
}

bool FeatureImpl::refresh()
{
    auto table = featureTable();
    return table && m_stored && table->refreshFeature(this);
}

void FeatureImpl::setStored(qint64 objectId)
{
    m_stored = true;
    m_objectId = objectId;
}

} // namespace QGVImpl
