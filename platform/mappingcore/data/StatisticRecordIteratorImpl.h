#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class StatisticRecordImpl;

// Walks the records of a statistics answer in the query's order; the position lives here.
class StatisticRecordIteratorImpl : public ObjectImpl
{
    Q_OBJECT

public:
    StatisticRecordIteratorImpl();
    explicit StatisticRecordIteratorImpl(const QList<std::shared_ptr<StatisticRecordImpl>> &records);
    ~StatisticRecordIteratorImpl() override;

    bool hasNext() const { return m_position < m_records.size(); }
    // Null past the end.
    std::shared_ptr<StatisticRecordImpl> next();
    void reset() { m_position = 0; }
    QList<std::shared_ptr<StatisticRecordImpl>> statisticRecords() const { return m_records; }

private:
    QList<std::shared_ptr<StatisticRecordImpl>> m_records;
    int m_position = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl>)
