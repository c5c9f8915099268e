#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class StatisticsQueryResultImpl;
} // namespace QGVImpl

class QmlStatisticRecordIterator;

// The answer of a statistics query ("StatisticsQueryResult"). Wrappers of one answer share it.
class QmlStatisticsQueryResult : public QmlObject
{
    Q_OBJECT

    // A new wrapper over the answer's one iterator at every read.
    Q_PROPERTY(QmlStatisticRecordIterator *iterator READ iterator CONSTANT)

public:
    QmlStatisticsQueryResult(
        const std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> &result, QObject *parent);
    ~QmlStatisticsQueryResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlStatisticRecordIterator *iterator() const;

    QGVImpl::StatisticsQueryResultImpl *rtStatisticsQueryResultImpl();
    const QGVImpl::StatisticsQueryResultImpl *rtStatisticsQueryResultImpl() const;
    std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> rtStatisticsQueryResultImplSP();
    std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> rtStatisticsQueryResultImplSP() const;

private:
    std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> m_result;
};
