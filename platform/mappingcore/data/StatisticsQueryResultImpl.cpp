/*
 * Stores the answer's iterator by shared pointer, which keeps it alive as long as the result
 * lives.
 */
#include "StatisticsQueryResultImpl.h"

#include "StatisticRecordIteratorImpl.h"

namespace QGVImpl {

StatisticsQueryResultImpl::StatisticsQueryResultImpl(
    const std::shared_ptr<StatisticRecordIteratorImpl> &iterator)
    : m_iterator(iterator)
{ }

StatisticsQueryResultImpl::~StatisticsQueryResultImpl() = default;

} // namespace QGVImpl
