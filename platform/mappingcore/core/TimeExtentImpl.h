#pragma once

#include "ObjectImpl.h"

#include <QDateTime>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// A span of time from a start to an end; a new one has neither (invalid date-times).
class TimeExtentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TimeExtentImpl();
    TimeExtentImpl(const QDateTime &startTime, const QDateTime &endTime);
    ~TimeExtentImpl() override;

    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &startTime);
    QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &endTime);

signals:
    void startTimeChanged();
    void endTimeChanged();

private:
    QDateTime m_startTime;
    QDateTime m_endTime;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TimeExtentImpl>)
