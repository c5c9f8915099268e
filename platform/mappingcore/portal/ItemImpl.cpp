/*
 * Brings an item's data from its data URL to a local path and reports the outcome by signals.
 * fetchData picks the route by URL scheme: http and https go to download, a local file is copied
 * within the call, and other schemes are refused. Both routes write through a QSaveFile, so the
 * target path changes only at the commit. The endings of a fetch go through endFetch, which posts
 * the signals through CoreScheduler. A failure waiting in TestHooks takes the place of the real
 * outcome in fetchData and updateItemProperties.
 */
#include "ItemImpl.h"

#include "CoreScheduler.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> fetchError(
    const QString &message, Qelvo::TerrikRuntime::ExtendedErrorType type, const QString &detail = QString())
{
    return std::make_shared<ErrorImpl>(message, type, detail);
}

QNetworkAccessManager *network()
{
    // Made on first use, shared by the downloads of all items and never deleted. A
    // QNetworkAccessManager may be used only on the thread it was made on, so downloads must start
    // on the thread of the first one.
    static QNetworkAccessManager *manager = new QNetworkAccessManager();
    return manager;
}

} // namespace

ItemImpl::ItemImpl() = default;

ItemImpl::~ItemImpl() = default;

Qelvo::TerrikRuntime::ItemType ItemImpl::itemType() const
{
    return Qelvo::TerrikRuntime::ItemType::ItemTypeUnknown;
}

void ItemImpl::setItemId(const QString &itemId)
{
    m_itemId = itemId;
}

void ItemImpl::setThumbnailUrl(const QUrl &thumbnailUrl)
{
    m_thumbnailUrl = thumbnailUrl;
    // Emitted on each call, even when the URL stays the same.
    emit thumbnailUrlChanged();
}

void ItemImpl::endFetch(const std::shared_ptr<ErrorImpl> &error)
{
    CoreScheduler::post(this, [this, error] {
        // The error goes out first, so a handler of fetchDataCompleted(false) already knows the
        // reason. A null error means success.
        if (error)
            emit errorOccurred(error);
        emit fetchDataCompleted(!error);
    });
}

void ItemImpl::fetchData(const QString &localPath)
{
    using Qelvo::TerrikRuntime::ExtendedErrorType;
    if (auto failure = TestHooks::takeItemFailure()) {
        endFetch(failure);
        return;
    }
    if (localPath.isEmpty()) {
        endFetch(fetchError(QStringLiteral("No local path to fetch the item's data to."),
            ExtendedErrorType::ExtendedErrorTypeFileIOError));
        return;
    }
    const QString scheme = m_dataUrl.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        download(localPath);
        return;
    }
    if (!m_dataUrl.isLocalFile()) {
        endFetch(fetchError(QStringLiteral("The item's data cannot be fetched from: %1")
                                .arg(m_dataUrl.toString(QUrl::RemoveUserInfo)),
            ExtendedErrorType::ExtendedErrorTypeNone));
        return;
    }

    QFile source(m_dataUrl.toLocalFile());
    if (!source.open(QIODevice::ReadOnly)) {
        endFetch(fetchError(QStringLiteral("Failed to read the item's data: %1").arg(source.fileName()),
            ExtendedErrorType::ExtendedErrorTypeFileIOError, source.errorString()));
        return;
    }
    QSaveFile target(localPath);
    bool written = target.open(QIODevice::WriteOnly);
    // Copies blocks of 65,536 bytes (1 << 16): a file of 150,000 bytes takes three, the last of
    // 18,928. An empty source skips the loop and still commits an empty target.
    while (written && !source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        // atEnd was false just before, so an empty block means a failed read; it stops the loop as
        // a short write does.
        written = !block.isEmpty() && target.write(block) == block.size();
    }
    if (!written || !target.commit()) {
        endFetch(fetchError(QStringLiteral("Failed to write the item's data: %1").arg(localPath),
            ExtendedErrorType::ExtendedErrorTypeFileIOError, target.errorString()));
        return;
    }
    endFetch(nullptr);
}

void ItemImpl::download(const QString &localPath)
{
    using Qelvo::TerrikRuntime::ExtendedErrorType;
    // Shared by both handlers, so the file outlives this call. Opening it before the request means
    // that an unwritable path costs no traffic.
    auto target = std::make_shared<QSaveFile>(localPath);
    if (!target->open(QIODevice::WriteOnly)) {
        endFetch(fetchError(QStringLiteral("Failed to write the item's data: %1").arg(localPath),
            ExtendedErrorType::ExtendedErrorTypeFileIOError, target->errorString()));
        return;
    }
    QNetworkRequest request(m_dataUrl);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network()->get(request);
    auto written = std::make_shared<bool>(true);
    connect(reply, &QIODevice::readyRead, this, [reply, target, written] {
        // Reads even after a failed write, so the reply's buffer is still drained.
        const QByteArray block = reply->readAll();
        if (*written && target->write(block) != block.size())
            *written = false;
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, written, localPath] {
        // The reply is still emitting its signal here, so it may only be deleted later, from the
        // event loop.
        reply->deleteLater();
        // Picks up what no readyRead has delivered; it must be written before the commit.
        const QByteArray rest = reply->readAll();
        if (*written && target->write(rest) != rest.size())
            *written = false;
        if (reply->error() != QNetworkReply::NoError) {
            // Dropping the unsaved file leaves the target as it was.
            target->cancelWriting();
            endFetch(fetchError(QStringLiteral("Failed to download the item's data: %1")
                                    .arg(reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)),
                ExtendedErrorType::ExtendedErrorTypeNetworkError, reply->errorString()));
            return;
        }
        if (!*written || !target->commit()) {
            endFetch(fetchError(QStringLiteral("Failed to write the item's data: %1").arg(localPath),
                ExtendedErrorType::ExtendedErrorTypeFileIOError, target->errorString()));
            return;
        }
        endFetch(nullptr);
    });
}

void ItemImpl::updateItemProperties()
{
    auto failure = TestHooks::takeItemFailure();
    const QString message = failure
        ? failure->message()
        : QStringLiteral("Item properties cannot be updated: the item belongs to no portal.");
    // Without a failure from the hook, one is made here, so the posted completion is false either
    // way.
    if (!failure) {
        failure = std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    }
    CoreScheduler::post(this, [this, failure, message] {
        emit errorOccurred(failure);
        emit updateItemPropertiesCompleted(false, message);
    });
}

} // namespace QGVImpl
