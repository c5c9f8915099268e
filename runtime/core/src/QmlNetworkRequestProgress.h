/*
 * Declares the QML face of a core progress object that the wrapper shares rather than copies. Byte
 * counts have paired getters: a const one that gives text and a non-const one that gives a double.
 * The properties are CONSTANT and have no notify signal, so a QML binding is not run again as the
 * transfer moves on; a script has to read again.
 */
#pragma once

#include "QmlObject.h"

#include <QDateTime>

#include <memory>

namespace QGVImpl {
class NetworkRequestProgressImpl;
} // namespace QGVImpl

// The live progress of one transfer ("NetworkRequestProgress"); every read asks the core again. Byte
// counts come as exact decimal text and as numbers; a count a double cannot hold exactly sets an
// overflow error when read as a number.
class QmlNetworkRequestProgress : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString bytesReceived READ bytesReceived CONSTANT)
    Q_PROPERTY(double bytesReceivedAsInt READ bytesReceivedAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString bytesSent READ bytesSent CONSTANT)
    Q_PROPERTY(double bytesSentAsInt READ bytesSentAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QDateTime estimatedFinishTime READ estimatedFinishTime CONSTANT)
    Q_PROPERTY(int progressPercentage READ progressPercentage CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QString totalBytesToReceive READ totalBytesToReceive CONSTANT)
    Q_PROPERTY(double totalBytesToReceiveAsInt READ totalBytesToReceiveAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString totalBytesToSend READ totalBytesToSend CONSTANT)
    Q_PROPERTY(double totalBytesToSendAsInt READ totalBytesToSendAsInt CONSTANT REVISION 3)

public:
    QmlNetworkRequestProgress(
        const std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> &progress, QObject *parent);
    ~QmlNetworkRequestProgress() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString bytesReceived() const;
    // Not const, because reading a number may set the error on this object.
    double bytesReceivedAsInt();
    QString bytesSent() const;
    double bytesSentAsInt();
    QDateTime estimatedFinishTime() const;
    int progressPercentage() const;
    QDateTime startTime() const;
    QString totalBytesToReceive() const;
    double totalBytesToReceiveAsInt();
    QString totalBytesToSend() const;
    double totalBytesToSendAsInt();

    // Raw pointers do not keep the core object alive; take the shared form to hold it beyond this
    // wrapper.
    QGVImpl::NetworkRequestProgressImpl *rtNetworkRequestProgressImpl();
    const QGVImpl::NetworkRequestProgressImpl *rtNetworkRequestProgressImpl() const;
    std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> rtNetworkRequestProgressImplSP();
    std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> rtNetworkRequestProgressImplSP() const;

private:
    double checkedNumber(qint64 value, const char *property);

    // A strong reference: the core object lives at least as long as this member points at it.
    std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> m_progress;
};
