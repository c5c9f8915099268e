#pragma once

#include "QmlObject.h"

#include <QDateTime>

#include <memory>

namespace QGVImpl {
class TimeExtentImpl;
} // namespace QGVImpl

// A span from a start time to an end time ("TimeExtent"). Its times are written only while QML creates
// it; later writes are ignored. Either change also emits objectChanged, so holders re-read it.
class QmlTimeExtent : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QDateTime endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)

public:
    Q_INVOKABLE explicit QmlTimeExtent(QObject *parent = nullptr);
    QmlTimeExtent(const std::shared_ptr<QGVImpl::TimeExtentImpl> &timeExtent, QObject *parent);
    ~QmlTimeExtent() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QDateTime startTime() const;
    void setStartTime(const QDateTime &startTime);
    QDateTime endTime() const;
    void setEndTime(const QDateTime &endTime);

    QGVImpl::TimeExtentImpl *rtTimeExtentImpl();
    const QGVImpl::TimeExtentImpl *rtTimeExtentImpl() const;
    std::shared_ptr<QGVImpl::TimeExtentImpl> rtTimeExtentImplSP();
    std::shared_ptr<QGVImpl::TimeExtentImpl> rtTimeExtentImplSP() const;

signals:
    void startTimeChanged();
    void endTimeChanged();

private:
    void connectOwnSignals();

    std::shared_ptr<QGVImpl::TimeExtentImpl> m_timeExtent;
};
