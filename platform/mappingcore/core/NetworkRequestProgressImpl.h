/*
 * Carries the byte counts, times and percentage of a transfer as plain stored values. The setters
 * only assign: they emit no signal, check no range and update no other field, so the percentage
 * does not follow from the byte counts and whoever writes them must keep the figures in step.
 */
#pragma once

#include "ObjectImpl.h"

#include <QDateTime>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// The progress of one transfer. The setters are for whoever runs the transfer, and for tests.
class NetworkRequestProgressImpl : public ObjectImpl
{
    Q_OBJECT

public:
    NetworkRequestProgressImpl();
    ~NetworkRequestProgressImpl() override;

    qint64 bytesReceived() const { return m_bytesReceived; }
    void setBytesReceived(qint64 bytes) { m_bytesReceived = bytes; }
    qint64 bytesSent() const { return m_bytesSent; }
    void setBytesSent(qint64 bytes) { m_bytesSent = bytes; }
    qint64 totalBytesToReceive() const { return m_totalBytesToReceive; }
    void setTotalBytesToReceive(qint64 bytes) { m_totalBytesToReceive = bytes; }
    qint64 totalBytesToSend() const { return m_totalBytesToSend; }
    void setTotalBytesToSend(qint64 bytes) { m_totalBytesToSend = bytes; }
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &time) { m_startTime = time; }
    QDateTime estimatedFinishTime() const { return m_estimatedFinishTime; }
    void setEstimatedFinishTime(const QDateTime &time) { m_estimatedFinishTime = time; }
    int progressPercentage() const { return m_progressPercentage; }
    void setProgressPercentage(int percentage) { m_progressPercentage = percentage; }

private:
    qint64 m_bytesReceived = 0;
    qint64 m_bytesSent = 0;
    // The totals start at 0, so a reader that divides by one must check it first.
    qint64 m_totalBytesToReceive = 0;
    qint64 m_totalBytesToSend = 0;
    // Both times are invalid QDateTime values until they are set.
    QDateTime m_startTime;
    QDateTime m_estimatedFinishTime;
    int m_progressPercentage = 0;
};

} // namespace QGVImpl

// Lets the shared pointer be stored in a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::NetworkRequestProgressImpl>)
