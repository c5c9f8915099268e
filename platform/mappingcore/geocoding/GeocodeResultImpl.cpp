/*
 * Copies the given values into the result once, at construction.
 */
#include "GeocodeResultImpl.h"

#include "EnvelopeImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

GeocodeResultImpl::GeocodeResultImpl(const Values &values)
    : m_values(values)
{ }

GeocodeResultImpl::~GeocodeResultImpl() = default;

} // namespace QGVImpl
