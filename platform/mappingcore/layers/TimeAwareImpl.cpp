/*
 * Stores what a layer learnt of its data's time and reports a changed full extent.
 */
#include "TimeAwareImpl.h"

#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"

namespace QGVImpl {

TimeAwareImpl::TimeAwareImpl() = default;

TimeAwareImpl::~TimeAwareImpl() = default;

bool TimeAwareImpl::setTimeInfo(const std::shared_ptr<TimeExtentImpl> &fullTimeExtent,
    bool supportsTimeFiltering, const std::shared_ptr<TimeValueImpl> &timeInterval)
{
    // Stored before the comparison, so both are updated even when the result is false.
    m_supportsTimeFiltering = supportsTimeFiltering;
    m_timeInterval = timeInterval;
    if (m_fullTimeExtent == fullTimeExtent)
        return false;
    m_fullTimeExtent = fullTimeExtent;
    return true;
}

} // namespace QGVImpl
