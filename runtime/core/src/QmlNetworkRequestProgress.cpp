/*
 * Shows the byte counts, times and percentage of a core progress object to QML. Nothing is cached,
 * so a read gives the core's current value. Byte counts are 64-bit and come in two forms: a
 * decimal string, which is exact, and a double, which goes through checkedNumber.
 */
#include "QmlNetworkRequestProgress.h"

#include "NetworkRequestProgressImpl.h"
#include "QmlNumberForms.h"

// A null progress is replaced by a default-constructed one, so the getters need no null check.
QmlNetworkRequestProgress::QmlNetworkRequestProgress(
    const std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> &progress, QObject *parent)
    : QmlObject(parent)
    , m_progress(progress ? progress : std::make_shared<QGVImpl::NetworkRequestProgressImpl>())
{
    // Called from the body, when m_progress is set and virtual calls already reach this class's
    // overrides; in the QmlObject constructor neither would hold.
    connectSignals();
}

QmlNetworkRequestProgress::~QmlNetworkRequestProgress() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlNetworkRequestProgress::rtObjectImplSP() const
{
    return m_progress;
}

// Common path of the AsInt getters; property must be the name of the one being read. A double
// holds every whole number only up to 2^53: 9007199254740992 fits, 9007199254740993 does not.
double QmlNetworkRequestProgress::checkedNumber(qint64 value, const char *property)
{
    return QmlNumberForms::asDouble(this, value, QLatin1String(property));
}

QString QmlNetworkRequestProgress::bytesReceived() const
{
    // The string keeps all digits, so 9007199254740993 arrives in QML unchanged.
    return QString::number(m_progress->bytesReceived());
}

double QmlNetworkRequestProgress::bytesReceivedAsInt()
{
    // Not const, unlike the string form, because checkedNumber passes this wrapper on as a mutable
    // object.
    return checkedNumber(m_progress->bytesReceived(), "bytesReceivedAsInt");
}

QString QmlNetworkRequestProgress::bytesSent() const
{
    return QString::number(m_progress->bytesSent());
}

double QmlNetworkRequestProgress::bytesSentAsInt()
{
    return checkedNumber(m_progress->bytesSent(), "bytesSentAsInt");
}

QDateTime QmlNetworkRequestProgress::estimatedFinishTime() const
{
    return m_progress->estimatedFinishTime();
}

int QmlNetworkRequestProgress::progressPercentage() const
{
    return m_progress->progressPercentage();
}

QDateTime QmlNetworkRequestProgress::startTime() const
{
    return m_progress->startTime();
}

QString QmlNetworkRequestProgress::totalBytesToReceive() const
{
    return QString::number(m_progress->totalBytesToReceive());
}

double QmlNetworkRequestProgress::totalBytesToReceiveAsInt()
{
    return checkedNumber(m_progress->totalBytesToReceive(), "totalBytesToReceiveAsInt");
}

QString QmlNetworkRequestProgress::totalBytesToSend() const
{
    return QString::number(m_progress->totalBytesToSend());
}

double QmlNetworkRequestProgress::totalBytesToSendAsInt()
{
    return checkedNumber(m_progress->totalBytesToSend(), "totalBytesToSendAsInt");
}

QGVImpl::NetworkRequestProgressImpl *QmlNetworkRequestProgress::rtNetworkRequestProgressImpl()
{
    // Borrowed; use the SP form to keep the progress object beyond the wrapper's life.
    return m_progress.get();
}

const QGVImpl::NetworkRequestProgressImpl *QmlNetworkRequestProgress::rtNetworkRequestProgressImpl() const
{
    return m_progress.get();
}

std::shared_ptr<QGVImpl::NetworkRequestProgressImpl>
QmlNetworkRequestProgress::rtNetworkRequestProgressImplSP()
{
    return m_progress;
}

std::shared_ptr<QGVImpl::NetworkRequestProgressImpl>
QmlNetworkRequestProgress::rtNetworkRequestProgressImplSP() const
{
    return m_progress;
}
