/*
 * Holds one group's field values and statistics as two maps, which are set at construction and
 * have no setters.
 */
#include "StatisticRecordImpl.h"

namespace QGVImpl {

StatisticRecordImpl::StatisticRecordImpl() = default;

StatisticRecordImpl::StatisticRecordImpl(const QVariantMap &group, const QVariantMap &statistics)
    : m_group(group)
    , m_statistics(statistics)
{ }

StatisticRecordImpl::~StatisticRecordImpl() = default;

} // namespace QGVImpl
