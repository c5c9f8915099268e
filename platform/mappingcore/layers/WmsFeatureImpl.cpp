/*
 * Keeps shared pointers to the given attributes and geometry; a setter can replace the geometry,
 * but not the attribute list.
 */
#include "WmsFeatureImpl.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"

namespace QGVImpl {

WmsFeatureImpl::WmsFeatureImpl(
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
    : m_attributes(attributes)
    , m_geometry(geometry)
{ }

WmsFeatureImpl::~WmsFeatureImpl() = default;

} // namespace QGVImpl
