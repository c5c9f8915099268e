/*
 * Hands out a list of records one by one, moving a position that reset puts back to the start.
 */
#include "StatisticRecordIteratorImpl.h"

#include "StatisticRecordImpl.h"

namespace QGVImpl {

StatisticRecordIteratorImpl::StatisticRecordIteratorImpl() = default;

StatisticRecordIteratorImpl::StatisticRecordIteratorImpl(
    const QList<std::shared_ptr<StatisticRecordImpl>> &records)
    : m_records(records)
{ }

StatisticRecordIteratorImpl::~StatisticRecordIteratorImpl() = default;

std::shared_ptr<StatisticRecordImpl> StatisticRecordIteratorImpl::next()
{
    // The position moves only while a record is left, so calls past the end do not change it.
    return hasNext() ? m_records.at(m_position++) : nullptr;
}

} // namespace QGVImpl
