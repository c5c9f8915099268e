/*
 * Holds the two ends of a time span and announces each change of one. The ends are independent:
 * nothing here orders them, so a start later than the end is kept as given.
 */
#include "TimeExtentImpl.h"

namespace QGVImpl {

TimeExtentImpl::TimeExtentImpl() = default;

TimeExtentImpl::TimeExtentImpl(const QDateTime &startTime, const QDateTime &endTime)
    : m_startTime(startTime)
    , m_endTime(endTime)
{ }

TimeExtentImpl::~TimeExtentImpl() = default;

void TimeExtentImpl::setStartTime(const QDateTime &startTime)
{
    // An equal value changes nothing and emits nothing, so setters bound to each other settle.
    if (m_startTime == startTime)
        return;
    m_startTime = startTime;
    emit startTimeChanged();
}

void TimeExtentImpl::setEndTime(const QDateTime &endTime)
{
    if (m_endTime == endTime)
        return;
    m_endTime = endTime;
    emit endTimeChanged();
}

} // namespace QGVImpl
