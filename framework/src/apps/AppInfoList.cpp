/*
 * Builds the list of apps for QML from the search folders and the results of a portal search.
 * refreshApplets drops the old entries, reads the folders for the filter's types, pairs results
 * with local apps by item id and sorts; appListChanged wraps it with the signals that views need.
 * A search runs from searchPortal through requestPage, onReadyStateChanged and processPage, which
 * asks for the next page until there is none. m_filteredApps holds a part of m_apps and is built
 * again when found empty, while m_refreshing keeps a second search from starting.
 */
#include "AppInfoList.h"

#include "AppFilter.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "NetworkRequest.h"
#include "PortalError.h"
#include "SecretMask.h"

#include <QHash>
#include <QQmlEngine>
#include <QSettings>

#include <algorithm>

namespace {

const QString kAppletsPathKey = QStringLiteral("appletsPath");
const QString kTemplatesPathKey = QStringLiteral("templatesPath");
const QString kToolboxPathKey = QStringLiteral("toolboxPath");
const QString kDataPathKey = QStringLiteral("dataPath");
const QString kModulesPathKey = QStringLiteral("modulesPath");
const QString kSettingsPathKey = QStringLiteral("settingsPath");
const QString kCachePathKey = QStringLiteral("cachePath");

QString defaultFolder(const QString &key)
{
    static const QHash<QString, QString> defaults {
        { kAppletsPathKey, QStringLiteral("~/Terrik/Pallora/Apps") },
        { kTemplatesPathKey, QStringLiteral("~/Terrik/Pallora/Templates") },
        { kToolboxPathKey, QStringLiteral("~/Terrik/Pallora/Toolbox") },
        { kDataPathKey, QStringLiteral("~/Terrik/Pallora/Data") },
        { kModulesPathKey, QStringLiteral("~/Terrik/Pallora/Modules") },
        { kSettingsPathKey, QStringLiteral("~/Terrik/Pallora/Settings") },
        { kCachePathKey, QStringLiteral("~/Terrik/Pallora/.cache") },
    };
    return FileUtility::resolvedPath(defaults.value(key), true);
}

// Folders are read from the application's own settings store at each use, so changed settings apply at once.
QString folderSetting(const QString &key)
{
    // The default applies only when the key is missing; a value stored as empty text comes back
    // empty, and searchPathEntry then puts the built-in folder in its place.
    return QSettings().value(key, defaultFolder(key)).toString();
}

// Picks one folder from a list separated by semicolons. A negative index gives the whole list, and
// one past the end gives the last folder: for "A;B", index 0 gives A, while 1 and 5 both give B. A
// list of semicolons alone gives an empty string.
QString searchPathEntry(const QString &list, const QString &defaultValue, int index)
{
    const QString paths = list.isEmpty() ? defaultValue : list;
    if (index < 0)
        return paths;
    const QStringList parts = paths.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    return parts.at(qMin(index, parts.size() - 1));
}

} // namespace

// Finds native applications but not their installers, and code samples that carry both tags.
const QString AppInfoList::kDefaultSearchQuery
    = QStringLiteral("((type:\"Native Application\" AND NOT type:\"Native Application Installer\") OR "
                     "(tags:\"app\" AND tags:\"qml\" AND type:\"Code Sample\"))");

AppInfoList::AppInfoList(QObject *parent)
    : CorvalaObject(parent)
{
    // Creation failures here are not reported: a missing folder shows up as an empty list later.
    FileUtility::mkpath(appsSearchPath(0));

    // The data, modules and settings folders are settled once here and folderDir hands out the
    // stored values, so an existing list does not follow a later change of these three settings.
    // The search folders are looked up at each call.
    m_dataDir = QDir(folderSetting(kDataPathKey));
    FileUtility::mkpath(m_dataDir);
    m_modulesDir = QDir(folderSetting(kModulesPathKey));
    FileUtility::mkpath(m_modulesDir);
    m_settingsDir = QDir(folderSetting(kSettingsPathKey));
    FileUtility::mkpath(m_settingsDir);

    initCache();
}

QString AppInfoList::defaultAppsSearchPath() const
{
    return folderSetting(kAppletsPathKey);
}

QString AppInfoList::defaultTemplatesSearchPath() const
{
    return folderSetting(kTemplatesPathKey);
}

QString AppInfoList::defaultToolboxSearchPath() const
{
    return folderSetting(kToolboxPathKey);
}

QStringList AppInfoList::appsSearchPaths() const
{
    const QString paths = m_appsSearchPaths.isEmpty() ? defaultAppsSearchPath() : m_appsSearchPaths;
    return paths.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void AppInfoList::setAppsSearchPaths(const QStringList &paths)
{
    // Signalled on every write: a view re-reads its folders even when the list is the same.
    m_appsSearchPaths = paths.join(QLatin1Char(';'));
    emit searchPathsChanged();
}

QString AppInfoList::appsSearchPath(int index) const
{
    const QString list = m_appsSearchPaths.isEmpty() ? defaultAppsSearchPath() : m_appsSearchPaths;
    return searchPathEntry(list, defaultFolder(kAppletsPathKey), index);
}

// refreshApplets passes -1 to get every folder of the list; folderDir passes 0 for the first one.
QString AppInfoList::templatesSearchPath(int index) const
{
    return searchPathEntry(defaultTemplatesSearchPath(), defaultFolder(kTemplatesPathKey), index);
}

QString AppInfoList::toolboxSearchPath(int index) const
{
    return searchPathEntry(defaultToolboxSearchPath(), defaultFolder(kToolboxPathKey), index);
}

QDir AppInfoList::folderDir(FolderType kind) const
{
    switch (kind) {
    case Apps:
        return QDir(appsSearchPath(0));
    case Templates:
        return QDir(templatesSearchPath(0));
    case Tools:
        return QDir(toolboxSearchPath(0));
    case Data:
        return m_dataDir;
    case Modules:
        return m_modulesDir;
    case Settings:
        return m_settingsDir;
    }
    // Reached only by a value outside the enum; Qt takes the empty path as the current directory.
    return QDir(QString());
}

QString AppInfoList::folderPath(FolderType folderType) const
{
    return folderDir(folderType).path();
}

QString AppInfoList::dataPath() const
{
    return folderDir(Data).path();
}

// Looks the folder up at first use and checks it at every use, so a cache removed while the
// program runs is created again. A failed creation is only logged: the caller still gets the QDir
// and must cope with a folder that does not exist.
QDir &AppInfoList::cacheDir()
{
    // A QDir that was never given a path reports ".", so both forms count as not set.
    const QString path = m_cacheDir.path();
    if (path.isEmpty() || path == QLatin1String("."))
        m_cacheDir.setPath(folderSetting(kCachePathKey));

    if (m_cacheDir.exists())
        return m_cacheDir;

    if (!FileUtility::mkpath(m_cacheDir))
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Error creating" << m_cacheDir;
    FileUtility::setHidden(m_cacheDir.path(), true);
    return m_cacheDir;
}

QDir AppInfoList::cacheDir(const QString &name)
{
    const QDir folder(cacheDir().filePath(name));
    if (!FileUtility::mkpath(folder))
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Error creating subdir:" << folder;
    return folder;
}

QDir AppInfoList::cacheDir(CacheDir kind)
{
    if (kind == PackagesCacheDir)
        return cacheDir(QStringLiteral("packages"));
    // Any other kind means the cache root itself.
    return cacheDir();
}

void AppInfoList::initCache()
{
    // Creates the cache root as well, since the subfolder is reached through cacheDir().
    cacheDir(PackagesCacheDir);
}

// m_filteredApps only points at entries that are also in m_apps, so one pass over m_apps reaches
// each entry once.
AppInfoList::~AppInfoList()
{
    // The engine may be going down with the list: no new wrappers now. A script that still holds an
    // entry sees it become null.
    for (AppInfo *app : qAsConst(m_apps))
        app->deleteLater();
}

void AppInfoList::classBegin()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
}

void AppInfoList::componentComplete()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;
    // There is no engine when the list was not created from QML; its owner then has to call
    // setNetworkAccessManager before a search can be sent.
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
}

void AppInfoList::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    // Kept for a request that is created later and passed on to one that exists, so this call may
    // come before or after the first search.
    m_manager = manager;
    if (m_searchRequest)
        m_searchRequest->setNetworkAccessManager(manager);
}

// One request object serves every page of every search, so the connection is made once and
// onReadyStateChanged can count on m_searchRequest being set.
NetworkRequest *AppInfoList::searchRequest()
{
    if (!m_searchRequest) {
        m_searchRequest = new NetworkRequest(this);
        m_searchRequest->setMethod(QStringLiteral("POST"));
        m_searchRequest->setResponseType(QStringLiteral("json"));
        // The search parameters are text, never files to upload.
        m_searchRequest->setUploadPrefix(QString());
        m_searchRequest->setNetworkAccessManager(m_manager);
        connect(m_searchRequest, &NetworkRequest::readyStateChanged, this, &AppInfoList::onReadyStateChanged);
    }
    return m_searchRequest;
}

// Connected as soon as it is created, before a caller can change it, so no filter change is
// missed.
AppFilter *AppInfoList::filter()
{
    if (!m_filter) {
        m_filter = new AppFilter(this);
        connect(m_filter, &AppFilter::filterChanged, this, &AppInfoList::onFilterChanged);
    }
    return m_filter;
}

QList<AppInfo *> AppInfoList::appList()
{
    // Empty stands for "not read yet". When nothing is found, each call therefore reads the
    // folders again.
    if (m_apps.isEmpty()) {
        refreshApplets();
        sortApplets();
    }
    return m_apps;
}

QList<AppInfo *> AppInfoList::filteredAppList()
{
    if (m_filteredApps.isEmpty())
        refreshFilteredApplets();
    return m_filteredApps;
}

QQmlListProperty<AppInfo> AppInfoList::apps()
{
    // The property works directly on m_apps and would not start a read by itself, so the list has
    // to be filled first.
    appList();
    return QQmlListProperty<AppInfo>(this, &m_apps);
}

QQmlListProperty<AppInfo> AppInfoList::filteredApps()
{
    filteredAppList();
    return QQmlListProperty<AppInfo>(this, &m_filteredApps);
}

void AppInfoList::setPortal(QObject *portal)
{
    if (portal == m_portal.portal())
        return;
    if (m_connectedPortal)
        disconnect(m_connectedPortal, SIGNAL(signedInChanged()), this, SLOT(onSignedInChanged()));
    m_connectedPortal = nullptr;
    m_portal.setPortal(portal);
    // The portal is known only as a QObject, so its signal is looked up by name. A portal without
    // it is still accepted, but a sign-in then triggers nothing here, and m_connectedPortal stays
    // null so that there is nothing to disconnect later.
    if (m_portal.isValid() && portal->metaObject()->indexOfSignal("signedInChanged()") >= 0) {
        connect(portal, SIGNAL(signedInChanged()), this, SLOT(onSignedInChanged()));
        m_connectedPortal = portal;
    }
    emit portalChanged();
}

// Read when a page is requested; setting it starts no search and leaves the present results in
// place.
void AppInfoList::setSearchQuery(const QString &searchQuery)
{
    if (searchQuery != m_searchQuery)
        m_searchQuery = searchQuery;
}

void AppInfoList::setSigninRequired(bool signinRequired)
{
    if (signinRequired == m_signinRequired)
        return;
    // Decides whether results are merged and whether refresh(true) searches while signed out. The
    // list itself changes only at the next refresh.
    m_signinRequired = signinRequired;
    emit signinRequiredChanged();
}

// A title that is not empty makes refreshApplets add a placeholder entry, so m_apps then holds at
// least that one entry after a read.
void AppInfoList::setNullTitle(const QString &nullTitle)
{
    if (nullTitle != m_nullTitle)
        m_nullTitle = nullTitle;
}

void AppInfoList::setNullThumbnail(const QUrl &nullThumbnail)
{
    if (nullThumbnail != m_nullThumbnail)
        m_nullThumbnail = nullThumbnail;
}

void AppInfoList::setAutoRefresh(bool autoRefresh)
{
    if (autoRefresh == m_autoRefresh)
        return;
    m_autoRefresh = autoRefresh;
    emit autoRefreshChanged();
}

bool AppInfoList::isSignedIn() const
{
    return m_portal.isValid() && m_portal.isSignedIn();
}

// Returns the first match. An empty id would match the first app that is not on a portal, which is
// why mergeSearchResults tests for it beforehand.
AppInfo *AppInfoList::findById(const QString &itemId) const
{
    for (AppInfo *app : m_apps) {
        if (app->itemId() == itemId)
            return app;
    }
    return nullptr;
}

AppInfo *AppInfoList::findByPath(const QString &path) const
{
    for (AppInfo *app : m_apps) {
        if (app->path() == path)
            return app;
    }
    return nullptr;
}

// Leaves result untouched when nothing matches, so the return value has to be checked.
bool AppInfoList::findPortalItem(const QString &itemId, QVariantMap &result)
{
    for (const QVariantMap &item : qAsConst(m_searchResults)) {
        if (item.value(QStringLiteral("id")).toString() == itemId) {
            result = item;
            return true;
        }
    }
    return false;
}

void AppInfoList::itemDownloaded(const QString &itemId)
{
    AppInfo *app = findById(itemId);
    QVariantMap result;
    if (!app || !findPortalItem(itemId, result))
        return;
    // Has to come before appListChanged, which releases the entries; app must not be used after
    // that.
    app->statusUpdate(result);
    appListChanged();
}

void AppInfoList::releaseApps()
{
    // Views and scripts may still hold dropped entries: inside an engine its collector deletes each once
    // nothing refers to it any more; without one nothing else can hold them.
    QQmlEngine *engine = qmlEngine(this);
    const QList<AppInfo *> dropped = std::exchange(m_apps, {});
    m_filteredApps.clear();
    for (AppInfo *app : dropped) {
        if (engine) {
            QQmlEngine::setObjectOwnership(app, QQmlEngine::JavaScriptOwnership);
            // Ownership alone gives the collector nothing to collect. The wrapper made here puts
            // the entry under its control, which works because the entries have no QObject parent.
            engine->newQObject(app);
        } else {
            app->deleteLater();
        }
    }
}

// Keeps each value once, compared by exact case: "Map" and "map" stay two tags. The order does not
// matter yet, as tidyLists sorts at the end.
void AppInfoList::collect(AppInfo *app)
{
    const QStringList appTags = app->tags();
    for (const QString &tag : appTags) {
        if (!m_tags.contains(tag))
            m_tags.append(tag);
    }
    const QString owner = app->owner();
    if (!owner.isEmpty() && !m_owners.contains(owner))
        m_owners.append(owner);
    const QString access = app->access();
    if (!access.isEmpty() && !m_access.contains(access))
        m_access.append(access);
}

void AppInfoList::appendFiltered(AppInfo *app)
{
    // An app can be offered twice in one refresh, by addApp and again once its portal result is
    // merged, so the second test keeps it from being listed double.
    if (filter()->matches(app) && !m_filteredApps.contains(app))
        m_filteredApps.append(app);
}

void AppInfoList::addApp(AppInfo *app, bool collectIt)
{
    // Entries stay the list's own while they are in it, also once a script has seen them.
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    // The placeholder passes false, which keeps its values out of the tag, owner and access
    // choices.
    if (collectIt)
        collect(app);
    app->checkModified();
    m_apps.append(app);
    appendFiltered(app);
}

// Looks at the direct subfolders only and does not go deeper.
void AppInfoList::readFolder(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    AppFilter *appFilter = filter();
    for (const QString &name : names) {
        // entryList includes hidden folders, so leaving them out is up to this test: with hidden()
        // set, names that begin with a dot or an underscore are passed over.
        if (appFilter->hidden() && (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('_'))))
            continue;
        const QString path = dir.filePath(name);
        if (!AppInfo::exists(path))
            continue;
        auto app = new AppInfo(path);
        // Type and owner decide whether an app enters m_apps at all, while matches() decides only
        // about m_filteredApps. A rejected app has not been handed to anyone yet, so it can be
        // deleted at once.
        if (appFilter->matchesTypes(app)
            && (appFilter->owner().isEmpty() || appFilter->owner() == app->owner()))
            addApp(app, true);
        else
            delete app;
    }
}

void AppInfoList::refreshApplets()
{
    AppFilter *appFilter = filter();
    // Each list is closed with a semicolon so that the next can follow. With "A;B" for apps and
    // "T" for templates the text is "A;B;T;", and the split below drops the empty end and gives A,
    // B and T.
    QString folders;
    if (appFilter->typeFlags().testFlag(AppInfo::App))
        folders += appsSearchPaths().join(QLatin1Char(';')) + QLatin1Char(';');
    if (appFilter->typeFlags().testFlag(AppInfo::Template))
        folders += templatesSearchPath(-1) + QLatin1Char(';');
    if (appFilter->typeFlags().testFlag(AppInfo::Tool))
        folders += toolboxSearchPath(-1) + QLatin1Char(';');

    // The steps below only append and count up, so everything has to be emptied first or a second
    // refresh would double it.
    m_tags.clear();
    m_owners.clear();
    m_access.clear();
    releaseApps();
    m_onlineUpdatesCount = 0;
    m_localUpdatesCount = 0;

    if (!m_nullTitle.isEmpty()) {
        auto placeholder = new AppInfo();
        placeholder->setTitle(m_nullTitle);
        placeholder->setThumbnailPath(m_nullThumbnail);
        placeholder->setUseThumbnailPath(true);
        addApp(placeholder, false);
    }

    const QStringList folderList = folders.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &folder : folderList)
        readFolder(folder);

    // Follows the folder read because a result can only be paired with an app already in m_apps.
    // m_searchResults outlives a refresh, so earlier results are merged again without asking the
    // portal.
    if (isSignedIn() || !m_signinRequired)
        mergeSearchResults();

    sortApplets();
    tidyLists();

    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "AppInfos #" << m_apps.size() << "Online updates"
                               << m_onlineUpdatesCount << "Local updates" << m_localUpdatesCount;
    emit countsChanged();
}

void AppInfoList::mergeSearchResults()
{
    AppFilter *appFilter = filter();
    for (const QVariantMap &result : qAsConst(m_searchResults)) {
        const QString itemId = result.value(QStringLiteral("id")).toString();
        // Entries added further down are found here too, so a second result with the same id
        // updates the first entry instead of adding another. A result without an id gets an entry
        // of its own if its type fits.
        AppInfo *app = itemId.isEmpty() ? nullptr : findById(itemId);
        if (app) {
            app->statusUpdate(result);
            if (app->isUpdateAvailable())
                ++m_onlineUpdatesCount;
            if (app->isUpdatedLocally())
                ++m_localUpdatesCount;
            appendFiltered(app);
            continue;
        }
        auto portalApp = new AppInfo(result);
        // Only the type is tested here, not the owner as in readFolder.
        if (appFilter->matchesTypes(portalApp)) {
            QQmlEngine::setObjectOwnership(portalApp, QQmlEngine::CppOwnership);
            collect(portalApp);
            m_apps.append(portalApp);
            appendFiltered(portalApp);
        } else {
            delete portalApp;
        }
    }
}

void AppInfoList::sortApplets()
{
    // std::sort needs a strict order, so the comparisons use < and >, never <= or >=. It is not
    // stable either: entries with equal keys may change places from one refresh to the next.
    std::function<bool(AppInfo *, AppInfo *)> lessThan;
    if (m_sortByDate) {
        if (m_sortOrder == Ascending)
            lessThan = [](AppInfo *a, AppInfo *b) { return a->modified(true) < b->modified(true); };
        else
            lessThan = [](AppInfo *a, AppInfo *b) { return a->modified(true) > b->modified(true); };
    } else {
        if (m_sortOrder == Ascending)
            lessThan = [](AppInfo *a, AppInfo *b) { return a->sortKey() < b->sortKey(); };
        else
            lessThan = [](AppInfo *a, AppInfo *b) { return a->sortKey() > b->sortKey(); };
    }
    std::sort(m_apps.begin(), m_apps.end(), lessThan);
    std::sort(m_filteredApps.begin(), m_filteredApps.end(), lessThan);
}

void AppInfoList::tidyLists()
{
    // Only these exact spellings go; a tag such as "APP" stays.
    for (const char *tag : { "Qml", "qml", "QML", "app", "App" })
        m_tags.removeAll(QLatin1String(tag));
    auto caseInsensitive
        = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(m_tags.begin(), m_tags.end(), caseInsensitive);
    std::sort(m_owners.begin(), m_owners.end(), caseInsensitive);
    std::sort(m_access.begin(), m_access.end(), caseInsensitive);
    emit tagsChanged();
    emit ownersChanged();
    emit accessChanged();
}

void AppInfoList::refreshFilteredApplets()
{
    // A view that shows only the filtered apps still needs the list read first.
    if (m_apps.isEmpty()) {
        refreshApplets();
        sortApplets();
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << m_apps.size();
    // refreshApplets may just have filled this list through appendFiltered, and the loop below
    // appends without looking for duplicates.
    m_filteredApps.clear();
    AppFilter *appFilter = filter();
    for (AppInfo *app : qAsConst(m_apps)) {
        if (appFilter->matches(app)) {
            app->checkModified();
            m_filteredApps.append(app);
        }
    }
    sortApplets();
}

void AppInfoList::onFilterChanged()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    // Only empties the list; filteredAppList builds it again when a view next asks. Clearing comes
    // before the signals, or a view that reads in response would get the old selection.
    m_filteredApps.clear();
    emit filteredAppsChanged();
    emit countsChanged();
}

// Reads everything again and releases all present entries, so an AppInfo pointer obtained before
// this call must be looked up anew. The signals come after the read so that views find the new
// list.
void AppInfoList::appListChanged()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    m_tags.clear();
    m_owners.clear();
    m_access.clear();
    releaseApps();
    m_onlineUpdatesCount = 0;
    m_localUpdatesCount = 0;
    refreshApplets();
    emit appsChanged();
    onFilterChanged();
}

void AppInfoList::refresh(bool search)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << (search ? "true" : "false");
    emit refreshStart();
    // Local apps are read before the portal is asked, so views have them while the search runs.
    // With a search, refreshComplete comes from processPage or searchFailed when it ends.
    appListChanged();
    if (search && (isSignedIn() || !m_signinRequired))
        searchPortal();
    else
        emit refreshComplete();
}

void AppInfoList::refresh()
{
    refresh(false);
}

// Stores the choice only; the lists keep their order until sortApplets next runs, as it does in
// each refresh.
void AppInfoList::sortByName(SortOrder sortOrder)
{
    m_sortByDate = false;
    m_sortOrder = sortOrder;
}

void AppInfoList::sortByDate(SortOrder sortOrder)
{
    m_sortByDate = true;
    m_sortOrder = sortOrder;
}

void AppInfoList::clearSort()
{
    m_sortByDate = false;
    m_sortOrder = Ascending;
}

void AppInfoList::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    emit isRefreshingChanged();
}

void AppInfoList::refreshPortalItems()
{
    searchPortal();
}

void AppInfoList::searchPortal()
{
    // A second search would empty the results and take over the shared request while a page is
    // still on its way.
    if (m_refreshing) {
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Refresh already in progress";
        return;
    }
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO;
    // Set before sending, because onReadyStateChanged ignores a finished reply while m_refreshing
    // is false.
    setRefreshing(true);
    m_searchResults.clear();
    requestPage(1);
}

void AppInfoList::requestPage(int start)
{
    // Kept so that processPage can tell a further page from one already read.
    m_searchStart = start;
    const QUrl url(m_portal.restUrl() + QStringLiteral("/search"));
    const QVariantMap params {
        { QStringLiteral("f"), QStringLiteral("pjson") },
        { QStringLiteral("num"), kSearchPageSize },
        { QStringLiteral("q"), m_searchQuery },
        { QStringLiteral("start"), start },
        { QStringLiteral("token"), m_portal.token() },
    };
    // The parameters contain the token, so they go to the log only through SecretMask.
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << SecretMask::url(url) << SecretMask::value(params);
    NetworkRequest *request = searchRequest();
    request->setUrl(url);
    request->send(params, QVariantMap());
    // A send refused or failed at once (no manager) has already ended; one still sending reports later.
    if (request->readyState() == NetworkRequest::ReadyState::ReadyStateInitialized)
        searchFailed(-1, request->errorText(), SecretMask::url(url));
}

void AppInfoList::onReadyStateChanged()
{
    NetworkRequest *request = m_searchRequest;
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << request->readyState();
    if (request->readyState() != NetworkRequest::ReadyState::ReadyStateComplete || !m_refreshing)
        return;

    // Success takes both an HTTP status of 200 and no error from the request. Even then the portal
    // may answer with an "error" object in the body, which ends the search like any other failure.
    if (request->status() == 200 && request->errorCode() == 0) {
        const QVariantMap page = request->response().toMap();
        if (!page.contains(QStringLiteral("error"))) {
            processPage(page);
            return;
        }
        qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "error" << SecretMask::value(page);
        const QString message
            = page.value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
        searchFailed(0, message, QString());
        return;
    }

    qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "statusCode" << request->status() << request->statusText()
                                  << SecretMask::text(request->errorText());
    // An HTTP failure is reported by its status, so a 404 gives code 404 with the status text as
    // message. Without a status, or with 200 and a request error, the request's own code and text
    // come first and the status text becomes the detail.
    if (request->status() != 0 && request->status() != 200)
        searchFailed(request->status(), request->statusText(), SecretMask::text(request->errorText()));
    else
        searchFailed(request->errorCode(), SecretMask::text(request->errorText()), request->statusText());
}

void AppInfoList::searchFailed(int code, const QString &message, const QString &details)
{
    // The results so far stay; the search ends so that a later one can run.
    setRefreshing(false);
    // m_refreshing is already false here, so a handler of either signal can start a new search.
    emit error(PortalError::create(this, code, message, details));
    emit refreshComplete();
}

void AppInfoList::processPage(const QVariantMap &page)
{
    // A missing nextStart reads as 0 and ends the search. After the page at 1, a nextStart of 101
    // leads on; after the page at 101, another 101 or a -1 ends it.
    const int nextStart = page.value(QStringLiteral("nextStart")).toInt();
    const QVariantList results = page.value(QStringLiteral("results")).toList();
    for (const QVariant &result : results)
        m_searchResults.append(result.toMap());
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Count" << m_searchResults.size();

    // Goes over all results so far, not just the new page, so earlier addresses also get the
    // current token. Each is built from "thumbnail" again and does not depend on the address
    // stored before.
    for (QVariantMap &result : m_searchResults) {
        const QString itemId = result.value(QStringLiteral("id")).toString();
        result.insert(QStringLiteral("thumbnailUrl"), thumbnailUrl(result));
        if (AppInfo *app = findById(itemId))
            emit app->thumbnailChanged();
    }

    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "nextStart" << nextStart;
    // A portal that points back at a page already read would keep the search going for ever.
    if (nextStart < 1 || nextStart <= m_searchStart) {
        qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Search completed";
        setRefreshing(false);
        emit refreshComplete();
    } else {
        qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Search for next page of items" << nextStart;
        requestPage(nextStart);
    }
    // Runs after every page, so the list grows while later pages are still to come.
    appListChanged();
}

QString AppInfoList::thumbnailUrl(QVariantMap &result) const
{
    const QString itemId = result.value(QStringLiteral("id")).toString();
    const QString thumbnail = result.value(QStringLiteral("thumbnail")).toString();
    if (thumbnail.isEmpty()) {
        qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Using default thumbnail" << itemId;
        return FileUtility::resolvedPathUrl(QStringLiteral(":/images/defaultThumbnail.png"), true).toString();
    }
    // Id "a1" with thumbnail "t.png" gives "/content/items/a1/info/t.png?token=" and the token
    // after the REST address. Mask the result before logging it.
    return m_portal.restUrl() + QStringLiteral("/content/items/") + itemId + QStringLiteral("/info/")
        + thumbnail + QStringLiteral("?token=") + m_portal.token();
}

void AppInfoList::onSignedInChanged()
{
    const bool signedIn = isSignedIn();
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << signedIn;
    // Signing out drops the results, so the rebuild below leaves no portal entries. After signing
    // in, portal entries come back only through a search, started here if m_autoRefresh is set.
    if (!signedIn)
        m_searchResults.clear();
    else if (m_autoRefresh)
        searchPortal();
    appListChanged();
}

// Rebuilds the list whichever way the state changed, from the folders and the results already
// held; it starts no search.
void AppInfoList::onOnlineStateChanged(bool online)
{
    Q_UNUSED(online)
    appListChanged();
}
