/*
 * Type and location are fixed at construction; angles, range and altitude mode have setters.
 */
#include "KmlViewpointImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

KmlViewpointImpl::KmlViewpointImpl(
    Qelvo::TerrikRuntime::KmlViewpointType type, const std::shared_ptr<PointImpl> &location)
    : m_type(type)
    , m_location(location)
{ }

KmlViewpointImpl::~KmlViewpointImpl() = default;

} // namespace QGVImpl
