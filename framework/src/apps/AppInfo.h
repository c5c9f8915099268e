/*
 * Keeps an app's description in three maps, one for each JSON file, and offers it to QML as
 * properties with change signals. The path is the main input: validity and the file addresses are
 * signalled through pathChanged, and the content addresses are worked out by contentUrl at each
 * call instead of being stored. Each map has its own read and write calls. AppInfoList creates the
 * entries from folders or portal results, passes matching portal results to statusUpdate and then
 * reads the two update flags.
 */
#pragma once

#include "CorvalaObject.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The description of one app: "appinfo.json", "iteminfo.json" and the hidden ".info.json" of its folder,
// or the item description of an app that exists only on a portal.
class AppInfo : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(bool isValid READ isValid NOTIFY pathChanged)
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY pathChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl pathUrl READ pathUrl WRITE setPathUrl NOTIFY pathChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pathChanged)
    Q_PROPERTY(QUrl settingsSource READ settingsSource NOTIFY pathChanged)
    Q_PROPERTY(QUrl aboutSource READ aboutSource NOTIFY pathChanged)
    Q_PROPERTY(QString helpFile READ helpFile NOTIFY pathChanged)
    Q_PROPERTY(QString helpPath READ helpPath NOTIFY pathChanged)
    Q_PROPERTY(QString projectFile READ projectFile NOTIFY pathChanged)
    // The content of "appinfo.json"; changes through setValue are not signalled.
    Q_PROPERTY(QVariantMap json READ json)
    Q_PROPERTY(QVariantMap properties READ properties NOTIFY propertiesChanged)
    Q_PROPERTY(QVariantMap itemInfo READ itemInfo NOTIFY itemInfoChanged)
    Q_PROPERTY(int majorVersion READ majorVersion WRITE setMajorVersion NOTIFY versionChanged)
    Q_PROPERTY(int minorVersion READ minorVersion WRITE setMinorVersion NOTIFY versionChanged)
    Q_PROPERTY(int microVersion READ microVersion WRITE setMicroVersion NOTIFY versionChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(AppType type READ type CONSTANT)
    Q_PROPERTY(QString typeString READ typeString CONSTANT)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString snippet READ snippet WRITE setSnippet NOTIFY snippetChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY thumbnailChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY createdChanged)
    Q_PROPERTY(QDateTime modified READ modified NOTIFY modifiedChanged)
    Q_PROPERTY(QString owner READ owner NOTIFY ownerChanged)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(int avgRating READ avgRating CONSTANT)
    Q_PROPERTY(int numRatings READ numRatings CONSTANT)
    Q_PROPERTY(QString licenseInfo READ licenseInfo WRITE setLicenseInfo NOTIFY licenseInfoChanged)
    Q_PROPERTY(QString accessInformation READ accessInformation WRITE setAccessInformation NOTIFY
            accessInformationChanged)
    Q_PROPERTY(bool isOnlineRequired READ isOnlineRequired NOTIFY requirementChanged)
    Q_PROPERTY(bool isSignInRequired READ isSignInRequired NOTIFY requirementChanged)
    Q_PROPERTY(QVariantList dependencies READ dependencies WRITE setDependencies NOTIFY dependenciesChanged)
    Q_PROPERTY(bool isLocal READ isLocal NOTIFY statusChanged)
    Q_PROPERTY(bool isPublished READ isPublished NOTIFY statusChanged)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable NOTIFY statusChanged)
    Q_PROPERTY(bool isUpdatedLocally READ isUpdatedLocally NOTIFY statusChanged)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)

public:
    // The values are single bits, so a filter can hold several types at once: App and Tool
    // together are 1 | 4 = 5, which passes a test for either but not for Template. A further type
    // needs a bit of its own, the next being 8.
    enum AppType {
        Unknown = 0,
        App = 1,
        Template = 2,
        Tool = 4,
    };
    Q_ENUM(AppType)

    explicit AppInfo(QObject *parent = nullptr);
    // AppInfoList creates its entries without a parent. It must stay so, because the script
    // engine's collector does not delete an object that has a QObject parent.
    explicit AppInfo(const QString &path, QObject *parent = nullptr);
    explicit AppInfo(const QUrl &url, QObject *parent = nullptr);
    // A description of a portal item that has no folder on this machine.
    explicit AppInfo(const QVariantMap &itemInfo, QObject *parent = nullptr);

    bool isValid() const;
    bool isEditable() const;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QUrl pathUrl() const;
    void setPathUrl(const QUrl &url);
    void clear();

    // Worked out anew at each call from the current file name, but QML reads the three addresses
    // again only when pathChanged is emitted.
    QUrl source() const { return contentUrl(mainFile()); }
    QUrl settingsSource() const { return contentUrl(settingsFile()); }
    QUrl aboutSource() const { return contentUrl(aboutFile()); }
    QString helpPath() const;

    // The QML file that the path names, when it names one; else the description's "mainFile".
    // The named file is never stored in the description, so a write keeps the folder's own.
    QString mainFile() const;
    QString settingsFile() const;
    QString aboutFile() const;
    QString helpFile() const;
    QString projectFile() const;
    QUrl contentUrl(const QString &fileName) const;

    // Handed out by value, like itemInfo: changing the returned map leaves the description as it
    // was.
    QVariantMap json() const { return m_appInfo; }
    QVariantMap properties() const;
    QVariantMap itemInfo() const { return m_itemInfo; }
    void setItemInfo(const QVariantMap &itemInfo);
    void itemInfoUpdated();
    void clearAppInfo();

    int majorVersion() const;
    int minorVersion() const;
    int microVersion() const;
    QString version() const;
    int version(const QString &key, int defaultValue) const;
    // The four version properties share versionChanged, so one signal after a change to any number
    // also refreshes the version text.
    void setVersion(const QString &key, int value);
    void setMajorVersion(int value);
    void setMinorVersion(int value);
    void setMicroVersion(int value);

    // A CONSTANT property, like typeString, access and the two ratings: a QML binding gets no
    // signal when the description behind it changes.
    AppType type() const;
    QString typeString() const;
    static AppType type(const QStringList &typeKeywords, const QString &text = QString());

    // An empty id marks an app that is not on a portal. AppInfoList pairs portal results with
    // local apps by comparing this value.
    QString itemId() const;
    void setItemId(const QString &itemId);
    QString title() const;
    void setTitle(const QString &title);
    QString snippet() const;
    void setSnippet(const QString &snippet);
    QString description() const;
    void setDescription(const QString &description);
    QStringList tags() const;
    void setTags(const QStringList &tags);
    QString owner() const;
    QString access() const;
    int avgRating() const;
    int numRatings() const;
    QString licenseInfo() const;
    void setLicenseInfo(const QString &licenseInfo);
    QString accessInformation() const;
    void setAccessInformation(const QString &accessInformation);

    QUrl thumbnail() const;
    QString thumbnailPath() const;
    void setThumbnailPath(const QString &path);
    void setThumbnailPath(const QUrl &url);
    bool useThumbnailPath() const { return m_useThumbnailPath; }
    // Emits nothing, so a binding on thumbnail is not told of the switch. AppInfoList sets the
    // path and this flag on its placeholder before the entry goes into the list.
    void setUseThumbnailPath(bool use) { m_useThumbnailPath = use; }

    QDateTime created() const;
    // The property shows modified(false), whereas AppInfoList sorts by modified(true).
    QDateTime modified() const { return modified(false); }
    QDateTime modified(bool fromItemInfo) const;
    void checkModified();
    // AppInfoList passes one portal search result and reads isUpdateAvailable and isUpdatedLocally
    // straight afterwards, so both flags have to be settled when this returns.
    bool statusUpdate(const QVariantMap &cacheEntry);

    bool isOnlineRequired() const;
    bool isSignInRequired() const;

    QVariantList dependencies() const;
    void setDependencies(const QVariantList &dependencies);

    bool isLocal() const { return m_isLocal; }
    // Derived from the id, yet its property is signalled by statusChanged: after a change of the
    // id, bindings on isPublished keep the old answer until that signal comes.
    bool isPublished() const { return !itemId().isEmpty(); }
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    bool isUpdatedLocally() const { return m_isUpdatedLocally; }

    bool pinned() const;
    void setPinned(bool pinned);

    // AppInfoList compares these keys with the plain QString operators, which go by character
    // code: "Zoo" comes before "apple" unless the key itself evens out the case.
    QString sortKey() const;

    void readAppInfo();
    void readItemInfo(const QString &filePath);
    void readLocalInfo();
    bool writeAppInfo();
    bool writeItemInfo(const QString &filePath = QString(), bool touchModified = false);
    bool writeLocalInfo();
    QString localInfoPath() const;

    QVariant appInfoValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QVariant itemInfoValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QVariant localInfo(const QString &key, const QVariant &defaultValue = QVariant()) const;
    static QVariant infoValue(
        const QVariantMap &map, const QString &key, const QVariant &defaultValue = QVariant());
    bool setAppInfoValue(const QString &key, const QVariant &value, bool onlyIfMissing = false);
    bool setItemInfoValue(const QString &key, const QVariant &value, bool onlyIfMissing = false);
    void setLocalInfo(const QString &key, const QVariant &value, bool onlyIfMissing = false);
    static bool setInfoValue(QVariantMap &map, const QString &key, const QVariant &value, bool onlyIfMissing);

    bool exists() const;
    // Needs no object: AppInfoList asks this for a subfolder first and creates an entry only when
    // the answer is true.
    static bool exists(const QString &path);
    static QString adjustPath(const QString &path);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void write();
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariant propertyValue(const QString &name, const QVariant &defaultValue = QVariant()) const;

signals:
    // Notifies the whole group of properties from isValid to projectFile, so one emission makes
    // QML read them all again.
    void pathChanged();
    void itemIdChanged();
    void titleChanged();
    void snippetChanged();
    void descriptionChanged();
    void tagsChanged();
    // Also emitted from outside: AppInfoList raises it on a matching entry after a search page has
    // brought thumbnail addresses, with no setter called here.
    void thumbnailChanged();
    void createdChanged();
    void modifiedChanged();
    void statusChanged();
    void requirementChanged();
    void dependenciesChanged();
    void propertiesChanged();
    void itemInfoChanged();
    void licenseInfoChanged();
    void accessInformationChanged();
    void ownerChanged();
    void pinnedChanged();
    void versionChanged();

private:
    QString itemInfoString(const QString &key) const;
    QString appInfoString(const QString &key, const QString &defaultValue = QString()) const;
    QString descriptionFilePath(const QString &fileName) const;
    bool isResourcePath() const;
    static QVariantMap readDescription(const QString &filePath);
    static bool writeDescription(const char *function, const QString &filePath, const QVariantMap &map);

    QString m_path;
    // Qt takes a QDir with an empty path as the current directory, so this member alone does not
    // show that no folder has been set.
    QDir m_folder { QString() };
    QVariantMap m_appInfo;
    QVariantMap m_itemInfo;
    QVariantMap m_localInfo;
    QString m_thumbnailPath;
    QString m_namedMainFile;
    // False until set, so a new description starts as not local and with no update on either side.
    bool m_isLocal = false;
    bool m_isUpdateAvailable = false;
    bool m_isUpdatedLocally = false;
    bool m_useThumbnailPath = false;
};
