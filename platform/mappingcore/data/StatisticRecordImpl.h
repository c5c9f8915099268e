#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

// One group of a statistics answer: each group-by field's value (as the query named the field), and each
// statistic by its definition's result name. Null values are null variants (QVariant of nullptr).
class StatisticRecordImpl : public ObjectImpl
{
    Q_OBJECT

public:
    StatisticRecordImpl();
    StatisticRecordImpl(const QVariantMap &group, const QVariantMap &statistics);
    ~StatisticRecordImpl() override;

    QVariantMap group() const { return m_group; }
    QVariantMap statistics() const { return m_statistics; }

private:
    QVariantMap m_group;
    QVariantMap m_statistics;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::StatisticRecordImpl>)
