/*
 * Fetches one portal item in stages, each started after the one before completes: item info, then
 * the data file, then the thumbnail. request starts the run; with infoOnly it pauses after
 * itemInfoReady until requestData is called with the folders set. The data is unpacked if asked,
 * iteminfo.json is written to the item folder, and ready closes the run. An info or data failure
 * ends it with error, a thumbnail failure does not. The item's id, address and info are members
 * shared by the stages, so one object serves one item at a time.
 */
#include "PortalPackageRequest.h"

#include "CorvalaError.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "PortalError.h"
#include "PortalObject.h"
#include "PortalRequest.h"
#include "SecretMask.h"
#include "UnZipFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

const QString kThumbnailKey = QStringLiteral("thumbnail");

// The text after the last dot of a thumbnail value; it becomes part of a local file name, so only a
// plain suffix is taken.
QString thumbnailSuffix(const QString &thumbnail)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    // Takes png from thumbnail/map.png; a value with no dot, or one such as map.jpg?w=200, gives
    // an empty suffix and so no thumbnail.
    const int dot = thumbnail.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : thumbnail.mid(dot + 1);
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

} // namespace

PortalPackageRequest::PortalPackageRequest(QObject *parent)
    : QObject(parent)
    , m_itemInfoRequest(new PortalRequest(this))
    , m_dataRequest(new PortalRequest(this))
    , m_thumbnailRequest(new PortalRequest(this))
{
    m_itemInfoRequest->setMethod(QStringLiteral("GET"));
    m_itemInfoRequest->setResponseType(QStringLiteral("json"));
    m_dataRequest->setMethod(QStringLiteral("GET"));
    m_thumbnailRequest->setMethod(QStringLiteral("GET"));

    // completed has two overloads; only the item info needs the one that carries the parsed reply,
    // as the other two requests write to a file.
    connect(m_itemInfoRequest, qOverload<const QVariantMap &>(&PortalRequest::completed), this,
        &PortalPackageRequest::onItemInfoCompleted);
    connect(
        m_dataRequest, qOverload<>(&PortalRequest::completed), this, &PortalPackageRequest::onDataCompleted);
    connect(m_thumbnailRequest, qOverload<>(&PortalRequest::completed), this,
        &PortalPackageRequest::onThumbnailCompleted);
    for (PortalRequest *request : { m_itemInfoRequest, m_dataRequest, m_thumbnailRequest })
        connect(request, &NetworkRequest::progressChanged, this, &PortalPackageRequest::onProgressChanged);
    connect(m_itemInfoRequest, &PortalRequest::error, this, &PortalPackageRequest::onError);
    connect(m_dataRequest, &PortalRequest::error, this, &PortalPackageRequest::onError);
    // A thumbnail is decoration: without it the item is still complete.
    connect(m_thumbnailRequest, &PortalRequest::error, this, &PortalPackageRequest::onThumbnailError);
}

void PortalPackageRequest::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_itemInfoRequest->setNetworkAccessManager(manager);
    m_dataRequest->setNetworkAccessManager(manager);
    m_thumbnailRequest->setNetworkAccessManager(manager);
}

void PortalPackageRequest::setPortal(PortalObject *portal)
{
    // The adapter is not copied, so a portal put into it later is used by the next stage.
    m_portal = portal;
}

bool PortalPackageRequest::isValidItemId(const QString &itemId)
{
    return isPlainFileName(itemId);
}

bool PortalPackageRequest::isPlainFileName(const QString &name)
{
    // The name is joined to local folders, so what could step out of them is refused: both slashes
    // on every platform, the two dot names and an embedded null. A name like map..tpk passes, as
    // only the exact names . and .. are excluded.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void PortalPackageRequest::fail(const QString &message, const QString &details)
{
    emit error(PortalError::create(this, 0, message, details));
}

void PortalPackageRequest::request(const QString &itemId, bool infoOnly)
{
    m_infoOnly = infoOnly;
    m_itemId = itemId;
    if (!isValidItemId(itemId)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid item id:" << itemId;
        fail(QStringLiteral("Invalid item id: %1").arg(itemId), itemId);
        return;
    }
    if (!m_portal) {
        fail(QStringLiteral("No portal"), itemId);
        return;
    }

    // Kept for the later stages, which add /data and /info/ to it.
    m_itemUrl = m_portal->restUrl() + QStringLiteral("/content/items/") + itemId;
    m_itemInfoRequest->setUrl(QUrl(m_itemUrl));
    m_itemInfoRequest->send(m_portal->defaultParams(QStringLiteral("pjson")), QVariantMap());
}

void PortalPackageRequest::onItemInfoCompleted(const QVariantMap &response)
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << SecretMask::value(response);
    // Stored before the signal, because handlers read it through itemInfo() and may call
    // requestData from there.
    m_itemInfo = response;
    emit itemInfoReady();
    // With m_infoOnly set the caller asks for the data; asking here too would request it twice.
    if (!m_infoOnly)
        requestData(true);
}

void PortalPackageRequest::requestData(bool unpack)
{
    m_unpack = unpack;
    const QString fileName = dataFileName.isEmpty() ? m_itemId + QStringLiteral(".zip") : dataFileName;
    // dataFileName can be set from outside up to this moment, even by an itemInfoReady handler, so
    // it is checked where it is used.
    if (!isValidItemId(m_itemId) || !isPlainFileName(fileName)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid file name:" << fileName;
        fail(QStringLiteral("Invalid file name: %1").arg(fileName), fileName);
        return;
    }
    if (!m_portal) {
        fail(QStringLiteral("No portal"), m_itemId);
        return;
    }

    m_dataPath = downloadFolder.filePath(fileName);
    m_dataRequest->setUrl(QUrl(m_itemUrl + QStringLiteral("/data")));
    m_dataRequest->setResponsePath(m_dataPath);
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_dataRequest->responsePath();
    m_dataRequest->send(m_portal->defaultParams(QString()), QVariantMap());
}

void PortalPackageRequest::onDataCompleted()
{
    // unpack has already reported its failure, so the chain just stops: neither dataReady nor
    // ready follows.
    if (m_unpack && !unpack(m_dataPath))
        return;
    // Comes after unpacking, which creates the item folder and could bring an iteminfo.json of its
    // own.
    saveItemInfo();
    emit dataReady();
    requestThumbnail();
}

// Unpacks into the folder named by the id under outputFolder, then deletes the archive. An archive
// that cannot be opened or extracted is deleted too, so a damaged one does not stay behind; the
// target folder is not removed.
bool PortalPackageRequest::unpack(const QString &filePath)
{
    const QString target = outputFolder.filePath(m_itemId);
    if (!FileUtility::mkpath(target)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unable to create:" << target;
        fail(QStringLiteral("Unable to create: %1").arg(target), target);
        return false;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unpackaging to:" << target;

    UnZipFile zip;
    if (!zip.open(filePath)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error opening package:" << filePath;
        QFile::remove(filePath);
        fail(QStringLiteral("Error opening package: %1").arg(QFileInfo(filePath).fileName()), filePath);
        return false;
    }
    qCDebug(FRAMEWORK_PACKAGE).noquote()
        << Q_FUNC_INFO
        << "Package files:" << QStringLiteral("(%1)").arg(zip.entryList().join(QStringLiteral(", ")));
    if (!zip.extractAll(target)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error extracting from package:" << filePath;
        zip.close();
        QFile::remove(filePath);
        fail(QStringLiteral("Error extracting from package: %1").arg(QFileInfo(filePath).fileName()),
            filePath);
        return false;
    }
    // Closed first, since Windows normally refuses to delete a file that is still open.
    zip.close();
    if (!QFile::remove(filePath))
        qCWarning(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Error removing package:" << filePath;
    return true;
}

void PortalPackageRequest::saveItemInfo()
{
    const QString path = outputFolder.filePath(m_itemId + QStringLiteral("/iteminfo.json"));
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Writing" << path;
    JsonUtility::writeFile(path, m_itemInfo);

    const QVariant modified = m_itemInfo.value(QStringLiteral("modified"));
    if (!modified.isValid())
        return;
    // The file takes the item's own modification time, given in milliseconds since the epoch: 5000
    // means five seconds after it. Each rewrite would otherwise leave the current time, so this is
    // part of every save.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(modified.toLongLong());
    if (!FileUtility::setDateTime(path, time, time))
        qWarning() << Q_FUNC_INFO << "Error setting date/time" << path << time;
}

void PortalPackageRequest::requestThumbnail()
{
    const QString thumbnail = m_itemInfo.value(kThumbnailKey).toString();
    const QString suffix = thumbnailSuffix(thumbnail);
    // Having no thumbnail is a normal end: both signals are still sent, so a waiting caller is
    // released.
    if (thumbnail.isEmpty() || suffix.isEmpty()) {
        if (!thumbnail.isEmpty())
            qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail skipped:" << thumbnail;
        emit thumbnailReady();
        emit ready();
        return;
    }

    m_thumbnailPath = outputFolder.filePath(m_itemId + QStringLiteral("/thumbnail.") + suffix);
    // For info/photo.jpg the entry becomes thumbnail/thumbnail.jpg and iteminfo.json is written
    // again. The download below still asks for the old value, held in the local copy.
    if (QFileInfo(thumbnail).baseName() != QLatin1String("thumbnail")) {
        m_itemInfo.insert(kThumbnailKey, QStringLiteral("thumbnail/thumbnail.") + suffix);
        saveItemInfo();
    }

    m_thumbnailRequest->setUrl(QUrl(m_itemUrl + QStringLiteral("/info/") + thumbnail));
    m_thumbnailRequest->setResponsePath(m_thumbnailPath);
    m_thumbnailRequest->send(m_portal ? m_portal->defaultParams(QString()) : QVariantMap(), QVariantMap());
}

void PortalPackageRequest::onThumbnailCompleted()
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_thumbnailPath;
    if (QFileInfo(m_itemInfo.value(kThumbnailKey).toString()).suffix() == QLatin1String("jpg"))
        convertThumbnail();
    emit thumbnailReady();
    // Sent last, as a handler may start the next item on this object and so replace the state used
    // above.
    emit ready();
}

void PortalPackageRequest::onThumbnailError(CorvalaError *error)
{
    qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail download failed:" << error->code()
                                 << error->message();
    // Removes what a broken download may have left, so no partial picture is taken for a
    // thumbnail.
    QFile::remove(m_thumbnailPath);
    emit thumbnailReady();
    emit ready();
}

// Writes the PNG first, then changes the entry in iteminfo.json, and only then deletes the source.
// If loading or saving fails, the source and its entry stay as they were, and the caller still
// reports the item as ready.
void PortalPackageRequest::convertThumbnail()
{
    const QString source = m_thumbnailPath;
    QImage image;
    if (!image.load(source)) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail load failed" << source;
        return;
    }
    const QString target = outputFolder.filePath(m_itemId + QStringLiteral("/thumbnail.png"));
    if (!image.save(target, "PNG")) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail convert failed" << source;
        return;
    }
    m_itemInfo.insert(kThumbnailKey, QStringLiteral("thumbnail/thumbnail.png"));
    saveItemInfo();
    if (!QFile::remove(source))
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Thumbnail delete failed" << source;
}

void PortalPackageRequest::onProgressChanged()
{
    // One slot serves three requests, so the sender tells which one moved. Each reports its own
    // progress, so the value can fall back when a new stage begins.
    auto request = qobject_cast<PortalRequest *>(sender());
    if (!request)
        return;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << request;
    emit progress(request->progress());
}

void PortalPackageRequest::onError(CorvalaError *error)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message();
    // A failed archive download in the cache is of no use; a data file in place is left alone.
    if (sender() == m_dataRequest && m_unpack && !m_dataPath.isEmpty())
        QFile::remove(m_dataPath);
    emit this->error(error);
}
