/*
 * Runs an install as a chain of signals: download picks the target folder and starts m_request,
 * onPackageReady loads the installed app's description, and checkDependencies fetches missing
 * dependencies one by one through m_dependencyPackage. Each finished dependency re-enters
 * checkDependencies, and the status turns Ready only when the list is used up. An error from
 * either source ends the chain through fail. The item has to be named by an app info, path or item
 * id before download.
 */
#include "AppPackage.h"

#include "AppInfo.h"
#include "AppInfoList.h"
#include "FrameworkLogging.h"

#include <QFileInfo>
#include <QQmlEngine>

AppPackage::AppPackage(QObject *parent)
    : CorvalaObject(parent)
    , m_appInfo(new AppInfo(this))
{
    m_request.setPortal(&m_portal);
    connect(&m_request, &PortalPackageRequest::itemInfoReady, this, &AppPackage::onPackageItemInfoReady);
    connect(&m_request, &PortalPackageRequest::dataReady, this, &AppPackage::onPackageDataReady);
    connect(&m_request, &PortalPackageRequest::ready, this, &AppPackage::onPackageReady);
    connect(&m_request, &PortalPackageRequest::progress, this, &AppPackage::onPackageProgress);
    connect(&m_request, &PortalPackageRequest::error, this, &AppPackage::onPackageError);

    connect(&m_dependencyPackage, &ItemPackage::downloadStarted, this, &AppPackage::onItemDownloadStarted);
    connect(&m_dependencyPackage, &ItemPackage::downloadComplete, this, &AppPackage::onItemDownloadComplete);
    connect(&m_dependencyPackage, &ItemPackage::downloadProgress, this, &AppPackage::onItemDownloadProgress);
    connect(&m_dependencyPackage, &ItemPackage::downloadError, this, &AppPackage::onItemDownloadError);
}

void AppPackage::classBegin()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
}

void AppPackage::componentComplete()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
    // An object built in C++ has no QML engine; its owner must then call setNetworkAccessManager
    // itself.
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
}

void AppPackage::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_request.setNetworkAccessManager(manager);
    // This member is not created by the QML engine, so its own componentComplete is not run for it
    // and the manager has to be passed on here.
    m_dependencyPackage.setNetworkAccessManager(manager);
}

void AppPackage::_setAppInfo(AppInfo *appInfo)
{
    m_appInfo->clear();
    if (!appInfo) {
        qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Null app info";
    } else if (appInfo->isLocal()) {
        setPath(appInfo->path());
    } else {
        m_appInfo->clearAppInfo();
        m_appInfo->setItemInfo(appInfo->itemInfo());
        setItemId(appInfo->itemId());
    }
    emit appInfoChanged();
    setStatus(ItemPackage::Null);
    m_error.clear();
    emit errorChanged();
}

void AppPackage::_setPortal(QObject *portal)
{
    if (portal == m_portal.portal())
        return;
    m_portal.setPortal(portal);
    m_dependencyPackage._setPortal(portal);
    emit portalChanged();
}

void AppPackage::setPath(const QString &path)
{
    m_appInfo->clear();
    m_appInfo->setPath(path);
    const QString itemId = m_appInfo->itemId();
    // Without an id in the description the folder name serves, up to its first dot: /apps/demo.v2
    // gives demo.
    setItemId(itemId.isEmpty() ? QFileInfo(path).baseName() : itemId);
}

void AppPackage::setItemId(const QString &itemId)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << itemId;
    m_itemId = itemId;
}

void AppPackage::setStatus(ItemPackage::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void AppPackage::setStatusMessage(const QString &statusMessage)
{
    if (statusMessage == m_statusMessage)
        return;
    m_statusMessage = statusMessage;
    emit statusMessageChanged();
}

void AppPackage::fail(const CorvalaError *error)
{
    // The error is stored before the status changes, so a statusChanged handler can already read
    // it. The argument may be a local of the caller, as in download, so its address must not be
    // kept.
    m_error.setError(error);
    emit errorChanged();
    setStatus(ItemPackage::Error);
}

void AppPackage::download()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_itemId;
    if (!PortalPackageRequest::isValidItemId(m_itemId)) {
        qCCritical(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "Invalid item id:" << m_itemId;
        const CorvalaError invalid(QStringLiteral("Invalid item id: %1").arg(m_itemId), m_itemId);
        fail(&invalid);
        return;
    }

    AppInfoList folders;
    const QDir packages = folders.cacheDir(AppInfoList::PackagesCacheDir);
    // The folder is chosen from the description held now, before the portal answers; any type
    // other than Template or Tool goes to Apps.
    AppInfoList::FolderType kind = AppInfoList::Apps;
    if (m_appInfo->type() == AppInfo::Template)
        kind = AppInfoList::Templates;
    else if (m_appInfo->type() == AppInfo::Tool)
        kind = AppInfoList::Tools;
    const QDir output = folders.folderDir(kind);
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "packages" << packages << "output" << output;

    m_error.clear();
    emit errorChanged();
    // Set before the request, because request can emit its error before it returns and Downloading
    // would then hide it.
    setStatus(ItemPackage::Downloading);
    m_request.setPortal(&m_portal);
    m_request.downloadFolder = packages;
    m_request.dataFileName.clear();
    m_request.outputFolder = output;
    m_request.request(m_itemId, false);
}

void AppPackage::onPackageItemInfoReady() { }

void AppPackage::onPackageDataReady() { }

void AppPackage::onPackageReady()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_request.outputFolder;
    m_appInfo->setPath(m_request.outputFolder.filePath(m_itemId));
    emit appInfoChanged();
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << m_appInfo->title()
                               << "dependencies:" << m_appInfo->dependencies();
    m_dependencyIndex = 0;
    checkDependencies();
}

void AppPackage::onPackageProgress(double progress)
{
    // The fraction is cut, not rounded: 0.756 becomes 75. The signal needs this-> because the
    // parameter of the same name hides it.
    emit this->progress(static_cast<int>(progress * 100), 0);
}

void AppPackage::onPackageError(CorvalaError *error)
{
    fail(error);
}

// Leaves after starting one download, as m_dependencyPackage handles a single item at a time, and
// goes on from m_dependencyIndex when that completes. With one item present, one without an id and
// one missing, the index goes to 1, 2 and 3, the third is downloaded, and the next call finds 3 of
// 3 done and sets Ready.
void AppPackage::checkDependencies()
{
    const QVariantList dependencies = m_appInfo->dependencies();
    while (m_dependencyIndex < dependencies.size()) {
        const QVariantMap dependency = dependencies.at(m_dependencyIndex).toMap();
        // Advanced before the entry is judged, so no entry is tried twice and the index doubles as
        // the one-based number in the status message.
        ++m_dependencyIndex;
        const QString itemId = dependency.value(QStringLiteral("itemId")).toString();
        if (itemId.isEmpty()) {
            qCWarning(FRAMEWORK_PACKAGE)
                << Q_FUNC_INFO << "No itemId property" << m_dependencyIndex << dependency;
            continue;
        }
        if (m_dependencyPackage.exists(itemId))
            continue;
        // An id that is not a plain name also arrives here, since exists answers false, and ends
        // the install through downloadError.
        m_dependencyPackage.download(itemId);
        return;
    }
    setStatus(ItemPackage::Ready);
}

void AppPackage::onItemDownloadStarted()
{
    setStatusMessage(tr("Downloading dependency %1 of %2\r\n%3")
                         .arg(m_dependencyIndex)
                         .arg(m_appInfo->dependencies().size())
                         .arg(m_dependencyPackage.title()));
    setStatus(ItemPackage::Downloading);
}

void AppPackage::onItemDownloadComplete()
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO;
    checkDependencies();
}

void AppPackage::onItemDownloadProgress(int percentage, int secondsRemainingEstimate)
{
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << percentage << secondsRemainingEstimate;
    emit progress(percentage, secondsRemainingEstimate);
}

void AppPackage::onItemDownloadError(CorvalaError *error)
{
    // One failed dependency stops the install: checkDependencies is not called again, so later
    // entries are not tried.
    fail(error);
}
