/*
 * Builds a duration either with the header's defaults or from a given number and unit.
 */
#include "TimeValueImpl.h"

namespace QGVImpl {

TimeValueImpl::TimeValueImpl() = default;

TimeValueImpl::TimeValueImpl(double duration, Qelvo::TerrikRuntime::TimeUnit unit)
    : m_duration(duration)
    , m_unit(unit)
{ }

TimeValueImpl::~TimeValueImpl() = default;

} // namespace QGVImpl
