/*
 * Fetches one item in two steps. download asks only for the item's description;
 * onPackageItemInfoReady then decides from its type where the data goes and whether it is
 * unpacked, and asks for the data. Success ends in onPackageReady, failure in fail or
 * onPackageError, and in each case the status is set before the signal is sent. After that the
 * object can be used for another item, as AppPackage does.
 */
#include "ItemPackage.h"

#include "AppInfoList.h"
#include "CorvalaError.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "PortalError.h"
#include "SecretMask.h"

#include <QQmlEngine>

ItemPackage::ItemPackage(QObject *parent)
    : CorvalaObject(parent)
    , m_folder(AppInfoList().folderPath(AppInfoList::Data))
{
    m_request.setPortal(&m_portal);
    connect(&m_request, &PortalPackageRequest::itemInfoReady, this, &ItemPackage::onPackageItemInfoReady);
    connect(&m_request, &PortalPackageRequest::dataReady, this, &ItemPackage::onPackageDataReady);
    connect(&m_request, &PortalPackageRequest::ready, this, &ItemPackage::onPackageReady);
    connect(&m_request, &PortalPackageRequest::progress, this, &ItemPackage::onPackageProgress);
    connect(&m_request, &PortalPackageRequest::error, this, &ItemPackage::onPackageError);
}

void ItemPackage::classBegin()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
}

void ItemPackage::componentComplete()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
}

void ItemPackage::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_request.setNetworkAccessManager(manager);
}

void ItemPackage::setItemId(const QString &itemId)
{
    // Declared with a change signal that is never emitted, as the type always had it.
    m_itemId = itemId;
}

void ItemPackage::_setPortal(QObject *portal)
{
    if (portal == m_portal.portal())
        return;
    m_portal.setPortal(portal);
    emit portalChanged();
}

void ItemPackage::setPath(const QString &path)
{
    m_folder = path;
}

void ItemPackage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void ItemPackage::fail(const QString &message, const QString &details)
{
    // Status first, so a downloadError handler sees Error and can start another download without
    // having its status overwritten.
    setStatus(Error);
    emit downloadError(PortalError::create(this, 0, message, details));
}

bool ItemPackage::exists(const QString &itemId)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    // Without this check a name such as .. would count as an existing item, since QDir finds it in
    // a folder.
    if (!PortalPackageRequest::isValidItemId(itemId))
        return false;
    return QDir(m_folder).exists(itemId);
}

void ItemPackage::download(const QString &itemId)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    m_itemId = itemId;
    if (!PortalPackageRequest::isValidItemId(itemId)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid item id:" << itemId;
        fail(QStringLiteral("Invalid item id: %1").arg(itemId), itemId);
        return;
    }

    m_request.downloadFolder = AppInfoList().cacheDir(AppInfoList::PackagesCacheDir);
    m_request.setPortal(&m_portal);
    setStatus(Downloading);
    // With true only the description is fetched; the data request needs settings that depend on
    // it.
    m_request.request(itemId, true);
}

void ItemPackage::onPackageItemInfoReady()
{
    const QVariantMap info = m_request.itemInfo();
    // AppPackage shows the title when downloadStarted arrives, so it is read before that signal.
    m_title = info.value(QStringLiteral("title")).toString();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_itemId << SecretMask::value(info);

    const QString type = info.value(QStringLiteral("type")).toString();
    const QStringList typeKeywords = info.value(QStringLiteral("typeKeywords")).toStringList();
    const QStringList tags = info.value(QStringLiteral("tags")).toStringList();
    const bool isData = typeKeywords.contains(QLatin1String("Data"), Qt::CaseInsensitive)
        || tags.contains(QLatin1String("Data"), Qt::CaseInsensitive);
    m_isTilePackage = type.compare(QLatin1String("Tile Package"), Qt::CaseInsensitive) == 0;
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "isData=" << (isData ? "true" : "false") << "isTilePackage"
                               << (m_isTilePackage ? "true" : "false");

    if (m_isTilePackage) {
        // The name becomes a file in the item folder: only a plain file name is taken.
        const QString name = info.value(QStringLiteral("name")).toString();
        if (!PortalPackageRequest::isPlainFileName(name)) {
            qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid file name:" << name;
            fail(QStringLiteral("Invalid file name: %1").arg(name), name);
            return;
        }
        const QString itemFolder = QDir(m_folder).filePath(m_itemId);
        // requestData does not create the folder the file is written to, so it is made here.
        if (!FileUtility::mkpath(itemFolder)) {
            qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Unable to create:" << itemFolder;
            fail(QStringLiteral("Error creating:"), itemFolder);
            return;
        }
        // For id abc and name map.tpk the file becomes abc/map.tpk under m_folder. downloadFolder
        // is the item's own folder, while outputFolder stays one level up, because the request
        // adds the id itself when it writes iteminfo.json and the thumbnail.
        m_request.dataFileName = name;
        m_request.downloadFolder = QDir(itemFolder);
        m_request.outputFolder = QDir(m_folder);
    } else {
        AppInfoList folders;
        const QDir packages = folders.cacheDir(AppInfoList::PackagesCacheDir);
        // Archive and content share the cache: abc.zip is unpacked into the folder abc beside it
        // and then deleted.
        m_request.downloadFolder = packages;
        m_request.outputFolder = packages;
        // Drops a name left by an earlier tile package; an empty one means the id plus .zip.
        m_request.dataFileName.clear();
        if (tags.contains(QLatin1String("Module"), Qt::CaseInsensitive)) {
            m_folder = folders.folderPath(AppInfoList::Modules);
            qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Module:" << m_folder;
        }
    }

    setStatus(Downloading);
    m_request.requestData(!m_isTilePackage);
    emit downloadStarted();
}

void ItemPackage::onPackageDataReady() { }

void ItemPackage::onPackageReady()
{
    // A downloadComplete handler may start the next download at once, and setting Ready after the
    // signal would overwrite its Downloading.
    setStatus(Ready);
    emit downloadComplete();
}

void ItemPackage::onPackageProgress(double progress)
{
    emit downloadProgress(static_cast<int>(progress * 100), 0);
}

void ItemPackage::onPackageError(CorvalaError *error)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << error->code() << error->message();
    setStatus(Error);
    emit downloadError(error);
}

// True when the type matches and every given keyword and tag is on the item, all without regard to
// case. Empty lists demand nothing, so with both empty the type alone decides. It reads the last
// item info received, so call it only after that has arrived.
bool ItemPackage::isItemTypeOf(
    const QString &type, const QStringList &typeKeywords, const QStringList &tags) const
{
    const QVariantMap info = m_request.itemInfo();
    if (info.value(QStringLiteral("type")).toString().compare(type, Qt::CaseInsensitive) != 0)
        return false;
    const QStringList itemKeywords = info.value(QStringLiteral("typeKeywords")).toStringList();
    for (const QString &keyword : typeKeywords) {
        if (!itemKeywords.contains(keyword, Qt::CaseInsensitive))
            return false;
    }
    const QStringList itemTags = info.value(QStringLiteral("tags")).toStringList();
    for (const QString &tag : tags) {
        if (!itemTags.contains(tag, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// Counts the seconds left until a moment: 90 for one a minute and a half ahead, 0 for a past or
// invalid one, so the result is never negative.
qint64 ItemPackage::differenceToCurrentTimeSeconds(const QDateTime &dateTime)
{
    if (dateTime.isNull() || !dateTime.isValid())
        return 0;
    const qint64 seconds = QDateTime::currentDateTime().secsTo(dateTime);
    return seconds > 0 ? seconds : 0;
}
