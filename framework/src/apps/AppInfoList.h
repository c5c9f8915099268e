/*
 * Keeps the apps found on disk and on a portal as one list plus a filtered list, with the tags,
 * owners, access values and update counts that go with them. QML reads these through properties
 * and starts work through the refresh and sort methods, while changes of filter, sign-in, portal
 * and online state come in through slots. The private methods split a portal search into
 * requesting a page by its start position, processing that page and merging the results. The QML
 * engine calls classBegin() before it sets properties and componentComplete() afterwards; a list
 * made directly in C++ gets neither call from the engine.
 */
#pragma once

#include "AppInfo.h"
#include "CorvalaObject.h"
#include "PortalObject.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// These types appear below only behind pointers or QPointer, so declaring them is enough. A source
// file that calls into them must include their headers.
class AppFilter;
class CorvalaError;
class NetworkRequest;
class QNetworkAccessManager;

// The list of apps on this machine and on a portal. It also names the framework's standard folders
// (apps, templates, tools, data, modules, settings) and the download cache, creating them on construction.
// The filter and the portal search request are made on first use, so a list made only to name a folder
// costs no more than the folders.
class AppInfoList : public CorvalaObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // Reading either list while it is empty fills it first.
    Q_PROPERTY(QQmlListProperty<AppInfo> apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(QQmlListProperty<AppInfo> filteredApps READ filteredApps NOTIFY filteredAppsChanged)
    Q_PROPERTY(AppFilter *filter READ filter CONSTANT)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList owners READ owners NOTIFY ownersChanged)
    Q_PROPERTY(QStringList access READ access NOTIFY accessChanged)
    Q_PROPERTY(
        QStringList searchPaths READ appsSearchPaths WRITE setAppsSearchPaths NOTIFY searchPathsChanged)
    Q_PROPERTY(QString dataPath READ dataPath CONSTANT)
    Q_PROPERTY(int onlineUpdatesCount READ onlineUpdatesCount NOTIFY countsChanged)
    Q_PROPERTY(int localUpdatesCount READ localUpdatesCount NOTIFY countsChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery)
    Q_PROPERTY(bool signinRequired READ signinRequired WRITE setSigninRequired NOTIFY signinRequiredChanged)
    // Title and thumbnail of a placeholder entry; an empty title means none.
    Q_PROPERTY(QString nullTitle READ nullTitle WRITE setNullTitle)
    Q_PROPERTY(QUrl nullThumbnail READ nullThumbnail WRITE setNullThumbnail)
    // Search the portal when the user signs in.
    Q_PROPERTY(bool autoRefresh READ autoRefresh WRITE setAutoRefresh NOTIFY autoRefreshChanged)

public:
    // Based on int: apps can pass any number, which is then refused as unknown.
    enum FolderType : int {
        // The values are explicit because QML and scripts may pass the plain number; renumbering
        // would change which folder such a call selects.
        Apps = 0,
        Templates = 1,
        Tools = 2,
        Data = 3,
        Modules = 4,
        Settings = 5,
    };
    Q_ENUM(FolderType)

    // 0 selects the "packages" subfolder of the cache, any other value the cache folder itself.
    enum CacheDir {
        PackagesCacheDir = 0,
        RootCacheDir = 1,
    };

    enum SortOrder {
        Ascending = 0,
        Descending = 1,
    };
    // Registers the enum with the meta-object system, which lets QML pass its values to the
    // invokable sort methods.
    Q_ENUM(SortOrder)

    static const QString kDefaultSearchQuery;
    static constexpr int kSearchPageSize = 50;

    explicit AppInfoList(QObject *parent = nullptr);
    ~AppInfoList() override;

    void classBegin() override;
    void componentComplete() override;
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    QQmlListProperty<AppInfo> apps();
    QQmlListProperty<AppInfo> filteredApps();
    QList<AppInfo *> appList();
    QList<AppInfo *> filteredAppList();
    // The property is CONSTANT, so QML does not read it again; every call must return the same
    // object.
    AppFilter *filter();
    // Unlike the two app lists, this and the other inline getters only return what is stored and
    // never start a refresh.
    QStringList tags() const { return m_tags; }
    QStringList owners() const { return m_owners; }
    QStringList access() const { return m_access; }
    int onlineUpdatesCount() const { return m_onlineUpdatesCount; }
    int localUpdatesCount() const { return m_localUpdatesCount; }
    bool isRefreshing() const { return m_refreshing; }
    QObject *portal() const { return m_portal.portal(); }
    void setPortal(QObject *portal);
    QString searchQuery() const { return m_searchQuery; }
    // The property has no NOTIFY signal, so a QML binding that reads searchQuery is not evaluated
    // again after this call.
    void setSearchQuery(const QString &searchQuery);
    bool signinRequired() const { return m_signinRequired; }
    void setSigninRequired(bool signinRequired);
    QString nullTitle() const { return m_nullTitle; }
    void setNullTitle(const QString &nullTitle);
    QUrl nullThumbnail() const { return m_nullThumbnail; }
    void setNullThumbnail(const QUrl &nullThumbnail);
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool autoRefresh);

    bool isSignedIn() const;
    AppInfo *findById(const QString &itemId) const;
    AppInfo *findByPath(const QString &path) const;
    bool findPortalItem(const QString &itemId, QVariantMap &result);
    void itemDownloaded(const QString &itemId);

    void refreshApplets();
    void sortApplets();
    void refreshFilteredApplets();
    void refreshPortalItems();
    void searchPortal();
    // A plain method in spite of its name: it has to be called and cannot be connected to as a
    // signal.
    void appListChanged();

    Q_INVOKABLE void refresh(bool search);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void sortByName(SortOrder sortOrder);
    Q_INVOKABLE void sortByDate(SortOrder sortOrder);
    Q_INVOKABLE void clearSort();

    QString defaultAppsSearchPath() const;
    QString defaultTemplatesSearchPath() const;
    QString defaultToolboxSearchPath() const;

    QStringList appsSearchPaths() const;
    void setAppsSearchPaths(const QStringList &paths);
    QString appsSearchPath(int index) const;
    QString templatesSearchPath(int index) const;
    QString toolboxSearchPath(int index) const;

    QDir folderDir(FolderType kind) const;
    Q_INVOKABLE QString folderPath(FolderType folderType) const;
    // Also a CONSTANT property, so the path must not change once QML can read it.
    QString dataPath() const;

    // Returns a reference, so the caller can alter the list's own object; the two overloads below
    // return independent copies.
    QDir &cacheDir();
    QDir cacheDir(const QString &name);
    QDir cacheDir(CacheDir kind);
    void initCache();

signals:
    void appsChanged();
    void filteredAppsChanged();
    void portalChanged();
    void tagsChanged();
    void ownersChanged();
    void accessChanged();
    void refreshStart();
    void refreshComplete();
    void error(CorvalaError *error);
    // Both update counts notify through this one signal, so a single emission refreshes the
    // bindings on each of them.
    void countsChanged();
    void isRefreshingChanged();
    void signinRequiredChanged();
    void autoRefreshChanged();
    void searchPathsChanged();

public slots:
    void onOnlineStateChanged(bool online);
    void onSignedInChanged();
    void onFilterChanged();
    void onReadyStateChanged();

private:
    NetworkRequest *searchRequest();
    void requestPage(int start);
    void processPage(const QVariantMap &page);
    void searchFailed(int code, const QString &message, const QString &details);
    void setRefreshing(bool refreshing);
    void readFolder(const QString &folder);
    // If the definition keeps this parameter name, the flag hides the method collect() in the
    // body, and a call there has to be written this->collect(app).
    void addApp(AppInfo *app, bool collect);
    void collect(AppInfo *app);
    void mergeSearchResults();
    void tidyLists();
    void releaseApps();
    void appendFiltered(AppInfo *app);
    QString thumbnailUrl(QVariantMap &result) const;

    // One string, although the accessors take and return a QStringList, so code that touches the
    // field must convert between the two forms.
    QString m_appsSearchPaths;
    // A QDir built from a null string refers to the process's working directory, so these four
    // must be assigned before a path is taken from them.
    QDir m_dataDir { QString() };
    QDir m_modulesDir { QString() };
    QDir m_settingsDir { QString() };
    QDir m_cacheDir { QString() };

    AppFilter *m_filter = nullptr;
    QStringList m_tags;
    QStringList m_owners;
    QStringList m_access;
    QList<AppInfo *> m_apps;
    QList<AppInfo *> m_filteredApps;
    int m_onlineUpdatesCount = 0;
    int m_localUpdatesCount = 0;
    PortalObject m_portal;
    // Becomes null by itself when the portal object is destroyed, so test it before disconnecting
    // from it.
    QPointer<QObject> m_connectedPortal;
    bool m_refreshing = false;
    QString m_searchQuery = kDefaultSearchQuery;
    // Null at first, so code that only wants to act on an existing request must test it.
    NetworkRequest *m_searchRequest = nullptr;
    // Does not own the manager and turns null if its owner deletes it first.
    QPointer<QNetworkAccessManager> m_manager;
    QList<QVariantMap> m_searchResults;
    int m_searchStart = 0;
    bool m_signinRequired = true;
    bool m_autoRefresh = true;
    QString m_nullTitle;
    QUrl m_nullThumbnail;
    SortOrder m_sortOrder = Ascending;
    bool m_sortByDate = false;
};
