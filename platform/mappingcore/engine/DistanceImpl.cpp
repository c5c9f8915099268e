/*
 * Holds a length and shares ownership of its unit, converting and checking neither.
 */
#include "DistanceImpl.h"

#include "LinearUnitImpl.h"

namespace QGVImpl {

DistanceImpl::DistanceImpl(double value, const std::shared_ptr<LinearUnitImpl> &unit)
    : m_value(value)
    , m_unit(unit)
{ }

DistanceImpl::~DistanceImpl() = default;

} // namespace QGVImpl
