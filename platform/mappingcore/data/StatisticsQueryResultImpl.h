#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class StatisticRecordIteratorImpl;

// The answer of a statistics query. It has one iterator, so every reader shares its position.
class StatisticsQueryResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit StatisticsQueryResultImpl(const std::shared_ptr<StatisticRecordIteratorImpl> &iterator);
    ~StatisticsQueryResultImpl() override;

    std::shared_ptr<StatisticRecordIteratorImpl> iterator() const { return m_iterator; }

private:
    std::shared_ptr<StatisticRecordIteratorImpl> m_iterator;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::StatisticsQueryResultImpl>)
