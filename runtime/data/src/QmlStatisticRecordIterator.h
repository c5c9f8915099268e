/*
 * Gives QML both sequential and indexed access to the records of one statistics answer, holding
 * the core iterator by shared pointer next to a local list of core records. Wrappers for the list
 * elements are made on demand by QmlStatisticRecord's callbacks.
 */
#pragma once

#include "QmlObject.h"
#include "QmlStatisticRecord.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class StatisticRecordIteratorImpl;
} // namespace QGVImpl

// Walks the records of a statistics answer ("StatisticRecordIterator"); the position lives in the core's
// iterator, so every wrapper of one answer shares it.
class QmlStatisticRecordIterator : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlStatisticRecord> statisticRecords READ statisticRecords CONSTANT)

public:
    QmlStatisticRecordIterator(
        const std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl> &iterator, QObject *parent);
    ~QmlStatisticRecordIterator() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool hasNext() const;
    QQmlListProperty<QmlStatisticRecord> statisticRecords();

    Q_INVOKABLE QmlStatisticRecord *next();
    Q_INVOKABLE void reset();

    QGVImpl::StatisticRecordIteratorImpl *rtStatisticRecordIteratorImpl();
    const QGVImpl::StatisticRecordIteratorImpl *rtStatisticRecordIteratorImpl() const;
    std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl> rtStatisticRecordIteratorImplSP();
    std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl> rtStatisticRecordIteratorImplSP() const;

private:
    std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl> m_iterator;
    // Must keep the type ImplList: QmlStatisticRecord's callbacks receive its address as an
    // untyped pointer and cast it back to exactly that.
    QmlStatisticRecord::ImplList m_records;
};
