/*
 * Loads the bytes behind a URL and drives the load status from not loaded through loading to
 * loaded or failed. begin picks the source by scheme, and both HTTP answers and local reads end in
 * finish, which has the derived class take the content. An attempt number shared by begin, cancel
 * and finish makes late results harmless.
 */
#include "RemoteFileResource.h"
#include "FileUtility.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "ServiceRequest.h"

#include <QFile>
#include <QObject>
#include <QPointer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

RemoteFileResource::RemoteFileResource() = default;

RemoteFileResource::~RemoteFileResource() = default;

void RemoteFileResource::setStatus(LoadStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    notifyLoadStatus(status);
}

void RemoteFileResource::startLoad(QObject *context)
{
    if (m_status != LoadStatus::LoadStatusNotLoaded)
        return;
    begin(context);
}

void RemoteFileResource::retryResourceLoad(QObject *context)
{
    // A cancelled load also has the failed status, so it can be retried; startLoad does nothing in
    // that state.
    if (m_status == LoadStatus::LoadStatusNotLoaded || m_status == LoadStatus::LoadStatusFailedToLoad)
        begin(context);
}

void RemoteFileResource::cancelResourceLoad()
{
    if (m_status != LoadStatus::LoadStatusLoading)
        return;
    // Makes the running attempt stale. If attempt 1 is cancelled the counter becomes 2 and a retry
    // makes it 3, so a late answer tagged 1 is dropped in finish.
    ++m_attempt;
    m_error = std::make_shared<ErrorImpl>(int(ErrorImpl::CodeCanceled));
    setStatus(LoadStatus::LoadStatusFailedToLoad);
    notifyDoneLoading(m_error);
}

void RemoteFileResource::begin(QObject *context)
{
    const int attempt = ++m_attempt;
    m_error.reset();
    setStatus(LoadStatus::LoadStatusLoading);
    const QUrl address = url();
    const QString scheme = address.scheme().toLower();
    const qint64 limit = maximumBytes();
    // The callbacks hold a bare this and rely on the guard to tell whether it still exists, so the
    // context must not outlive this resource. The symbols pass themselves.
    QPointer<QObject> guard(context);
    const auto deliver = [this, guard, attempt](const QByteArray &bytes, const QString &failure) {
        CoreScheduler::post(guard, [this, guard, attempt, bytes, failure] {
            if (guard)
                finish(attempt, bytes, failure);
        });
    };
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        ServiceRequest::get(
            context, address, this, limit + 1, [this, guard, attempt](const ServiceRequest::Answer &answer) {
                if (guard)
                    finish(attempt, answer.body, answer.ok() ? QString() : answer.error);
            });
        return;
    }
    // "qrc:/a.png" becomes the Qt resource path ":/a.png", and a URL without a scheme is used as a
    // plain path. Other schemes leave the path empty and fail below.
    QString path;
    if (scheme == QLatin1String("qrc"))
        path = QLatin1Char(':') + address.path();
    else if (scheme == QLatin1String("file") || scheme.isEmpty())
        path = address.isLocalFile() ? address.toLocalFile() : address.path();
    if (path.isEmpty() || path == QLatin1String(":")) {
        deliver(QByteArray(),
            address.isEmpty() ? QStringLiteral("no URL") : QStringLiteral("the URL scheme is not supported"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        deliver(QByteArray(), file.errorString());
        return;
    }
    if (file.size() > limit) {
        deliver(QByteArray(), QStringLiteral("larger than %1 MiB").arg(limit / (1024 * 1024)));
        return;
    }
    // One byte past the limit lets finish notice a file that grew after the size check: for 16
    // MiB, 16777217 bytes are too many.
    deliver(FileUtility::readAtMost(file, limit + 1), QString());
}

void RemoteFileResource::finish(int attempt, const QByteArray &bytes, const QString &failure)
{
    if (attempt != m_attempt || m_status != LoadStatus::LoadStatusLoading)
        return;
    QString reason = failure;
    if (reason.isEmpty() && bytes.size() > maximumBytes())
        reason = QStringLiteral("larger than %1 MiB").arg(maximumBytes() / (1024 * 1024));
    // The content is taken before the status changes, so listeners told of the loaded status find
    // it in place. A refusal without a reason gets a general one, since an empty reason means
    // success below.
    if (reason.isEmpty() && !takeContent(bytes, &reason) && reason.isEmpty())
        reason = QStringLiteral("unreadable content");
    if (!reason.isEmpty()) {
        m_error = std::make_shared<ErrorImpl>(failureMessage(ServiceRequest::displayUrl(url()), reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError, QString());
        setStatus(LoadStatus::LoadStatusFailedToLoad);
        notifyDoneLoading(m_error);
        return;
    }
    setStatus(LoadStatus::LoadStatusLoaded);
    notifyDoneLoading(nullptr);
}

} // namespace QGVImpl
