/*
 * Defines what needs the complete geometry type: the input spatial reference is read from the
 * geometry at each call, not stored beside it.
 */
#include "QueryParametersImpl.h"

#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"

namespace QGVImpl {

QueryParametersImpl::QueryParametersImpl() = default;

QueryParametersImpl::~QueryParametersImpl() = default;

std::shared_ptr<SpatialReferenceImpl> QueryParametersImpl::inSpatialReference() const
{
    return m_geometry ? m_geometry->spatialReference() : nullptr;
}

} // namespace QGVImpl
