/*
 * Wraps a core statistics answer for QML and hands out its record iterator. The remaining methods
 * give access to the shared core object itself.
 */
#include "QmlStatisticsQueryResult.h"

#include "QmlJavaScriptOwned.h"
#include "QmlStatisticRecordIterator.h"
#include "StatisticRecordIteratorImpl.h"
#include "StatisticsQueryResultImpl.h"

// result may be null and is stored as given; iterator() and the rt accessors then return null.
QmlStatisticsQueryResult::QmlStatisticsQueryResult(
    const std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{
    connectSignals();
}

QmlStatisticsQueryResult::~QmlStatisticsQueryResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStatisticsQueryResult::rtObjectImplSP() const
{
    return m_result;
}

QmlStatisticRecordIterator *QmlStatisticsQueryResult::iterator() const
{
    // Two reads give two wrappers on one position: after next() on the first returns record 1,
    // next() on the second continues with record 2.
    return m_result ? javaScriptOwned<QmlStatisticRecordIterator>(m_result->iterator()) : nullptr;
}

QGVImpl::StatisticsQueryResultImpl *QmlStatisticsQueryResult::rtStatisticsQueryResultImpl()
{
    return m_result.get();
}

const QGVImpl::StatisticsQueryResultImpl *QmlStatisticsQueryResult::rtStatisticsQueryResultImpl() const
{
    return m_result.get();
}

std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> QmlStatisticsQueryResult::rtStatisticsQueryResultImplSP()
{
    return m_result;
}

std::shared_ptr<QGVImpl::StatisticsQueryResultImpl>
QmlStatisticsQueryResult::rtStatisticsQueryResultImplSP() const
{
    return m_result;
}
