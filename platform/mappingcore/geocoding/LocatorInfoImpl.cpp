/*
 * Stores a copy of the filled-in description, which the inline accessors then read.
 */
#include "LocatorInfoImpl.h"

#include "LocatorAttributeImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

LocatorInfoImpl::LocatorInfoImpl(const Values &values)
    : m_values(values)
{ }

LocatorInfoImpl::~LocatorInfoImpl() = default;

} // namespace QGVImpl
