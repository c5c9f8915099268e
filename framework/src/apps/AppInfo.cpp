/*
 * Reads, changes and writes the description of one app, held in three maps: the app's own data,
 * its portal item data and data local to this machine. setPath() finds the folder, fills the maps
 * from their JSON files and then sends the change signals. Getters read the maps on demand, with
 * defaults for missing keys, and setters change the maps in memory; setPinned() also saves at
 * once, other changes wait for one of the write methods. An object built from an item map alone
 * has no folder, and its path-based parts stay empty. Reading goes through readDescription() and
 * writing through writeDescription(), which hold the checks for missing and damaged files.
 */
#include "AppInfo.h"

#include "EnumUtility.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonDocument>
#include <QQmlInfo>

namespace {

const QString kAppInfoFileName = QStringLiteral("appinfo.json");
const QString kItemInfoFileName = QStringLiteral("iteminfo.json");
const QString kLocalInfoFileName = QStringLiteral(".info.json");
// Keys of value() and setValue() that begin with this go to the item map: "itemInfo/title" means
// "title" there.
const QString kItemInfoPrefix = QStringLiteral("itemInfo/");
const QString kDefaultMainFile = QStringLiteral("main.qml");

// What a version member reads as when the description does not hold it.
int defaultVersion(const QString &key)
{
    // An app without any version data thus reads as "1.0.1".
    return key == QLatin1String("minor") ? 0 : 1;
}

QDateTime fromEpochValue(const QVariant &value)
{
    // A missing value converts to 0 and so gives the start of 1970, a valid time older than that
    // of any ordinary file.
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
}

} // namespace

AppInfo::AppInfo(QObject *parent)
    : CorvalaObject(parent)
{ }

AppInfo::AppInfo(const QString &path, QObject *parent)
    : CorvalaObject(parent)
{
    setPath(path);
}

AppInfo::AppInfo(const QUrl &url, QObject *parent)
    : CorvalaObject(parent)
{
    setPath(FileUtility::resolvedPath(url, true));
}

// Describes an item from its map alone: no path is set and no file is read. type() then goes by
// the item's keywords, and contentUrl() returns an empty URL.
AppInfo::AppInfo(const QVariantMap &itemInfo, QObject *parent)
    : CorvalaObject(parent)
    , m_itemInfo(itemInfo)
{ }

bool AppInfo::isValid() const
{
    // The path is tested first because an empty QDir stands for the working folder, whose files
    // must not count. This asks for both descriptions, while exists() is content with
    // "appinfo.json", so a local app need not be valid.
    return !m_path.isEmpty() && m_folder.exists() && m_folder.exists(kAppInfoFileName)
        && m_folder.exists(kItemInfoFileName);
}

bool AppInfo::isEditable() const
{
    // Resources are read-only. Elsewhere the folder itself must be writable as well as both files.
    return isValid() && !isResourcePath() && QFileInfo(m_path).isWritable()
        && QFileInfo(m_folder.filePath(kAppInfoFileName)).isWritable()
        && QFileInfo(m_folder.filePath(kItemInfoFileName)).isWritable();
}

void AppInfo::setPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);

    // The flags of the previous path are dropped before anything new is read. The two update flags
    // stay false until statusUpdate() compares the new app with a cache entry.
    m_isLocal = false;
    emit statusChanged();
    m_isUpdateAvailable = false;
    emit statusChanged();
    m_isUpdatedLocally = false;
    emit statusChanged();

    const QFileInfo info(resolved);
    QString namedMainFile;
    if (resolved.isEmpty()) {
        // No path: no folder either, so nothing is read from the working folder.
        m_folder = QDir(QString());
        m_path.clear();
        m_thumbnailPath.clear();
        m_itemInfo.clear();
    } else if (info.isDir()) {
        m_folder = QDir(resolved);
        m_path = m_folder.path();
        m_thumbnailPath.clear();
        readItemInfo(m_folder.filePath(kItemInfoFileName));
    } else {
        // A path that is not a folder is taken as a file, and the folder that holds it becomes the
        // app's path; the file's own name survives only where it is stored below.
        m_folder = info.dir();
        m_path = m_folder.path();
        if (info.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
            // A cached portal item: its description and thumbnail sit side by side.
            readItemInfo(resolved);
            // "abc.json" goes with "abc.png"; completeBaseName() cuts only the last suffix, so
            // "a.b.json" goes with "a.b.png".
            m_thumbnailPath = m_folder.filePath(info.completeBaseName() + QStringLiteral(".png"));
        } else {
            m_thumbnailPath.clear();
            readItemInfo(m_folder.filePath(kItemInfoFileName));
            // A QML file named on its own is what the user asked to run, whatever the folder's
            // description names as its main file.
            if (info.suffix().compare(QLatin1String("qml"), Qt::CaseInsensitive) == 0)
                namedMainFile = info.fileName();
        }
    }
    // Assigned on every path through the branches, so that a file named earlier does not remain
    // the main file of the next app.
    m_namedMainFile = namedMainFile;

    // Must follow readItemInfo(): a missing type is worked out from the item's keywords, and with
    // the old map in place the new app would get the previous one's type.
    readAppInfo();
    readLocalInfo();

    // m_path is the folder by now, even if a file was passed in, so this asks for "appinfo.json"
    // in that folder.
    m_isLocal = exists();
    emit statusChanged();

    // Sent once the maps, the folder and m_isLocal are all in place, so a handler that reads any
    // of them gets the new app's values. The values are not compared with the old ones, so setting
    // the same path again signals again.
    emit pathChanged();
    emit itemIdChanged();
    emit titleChanged();
    emit snippetChanged();
    emit descriptionChanged();
    emit tagsChanged();
    emit thumbnailChanged();
    emit createdChanged();
    emit modifiedChanged();
    emit statusChanged();
    emit requirementChanged();
    emit dependenciesChanged();
    emit propertiesChanged();
    emit itemInfoChanged();
    emit licenseInfoChanged();
    emit accessInformationChanged();
    emit versionChanged();
}

QUrl AppInfo::pathUrl() const
{
    return FileUtility::pathUrl(m_path);
}

void AppInfo::setPathUrl(const QUrl &url)
{
    setPath(FileUtility::resolvedPath(url, true));
}

void AppInfo::clear()
{
    setPath(QString());
}

void AppInfo::refresh()
{
    // The item map comes first here too, since readAppInfo() may need its keywords for the type.
    readItemInfo(descriptionFilePath(kItemInfoFileName));
    readAppInfo();
    readLocalInfo();
    itemInfoUpdated();
}

QString AppInfo::helpPath() const
{
    return m_folder.filePath(helpFile());
}

QString AppInfo::mainFile() const
{
    // Wins over the description without changing it, so the name is not saved with the app data.
    if (!m_namedMainFile.isEmpty())
        return m_namedMainFile;
    return appInfoString(QStringLiteral("mainFile"), kDefaultMainFile);
}

QString AppInfo::settingsFile() const
{
    return appInfoString(QStringLiteral("settingsFile"));
}

QString AppInfo::aboutFile() const
{
    return appInfoString(QStringLiteral("aboutFile"));
}

QString AppInfo::helpFile() const
{
    return appInfoString(QStringLiteral("helpFile"));
}

QString AppInfo::projectFile() const
{
    return appInfoString(QStringLiteral("projectFile"));
}

QUrl AppInfo::contentUrl(const QString &fileName) const
{
    // A portal-only description has no content on this machine.
    if (fileName.isEmpty() || m_path.isEmpty())
        return QUrl();
    const QString filePath = m_folder.filePath(fileName);
    // Resource folders begin with ":", so the folder ":/apps/x" and "main.qml" give
    // "qrc:/apps/x/main.qml".
    if (isResourcePath())
        return QUrl(QStringLiteral("qrc") + filePath);
    return QUrl::fromLocalFile(filePath);
}

QVariantMap AppInfo::properties() const
{
    return value(QStringLiteral("properties"), QVariantMap()).toMap();
}

void AppInfo::setItemInfo(const QVariantMap &itemInfo)
{
    // Handing in the object's own map skips the copy but still sends the signals.
    if (&itemInfo != &m_itemInfo)
        m_itemInfo = itemInfo;
    itemInfoUpdated();
}

void AppInfo::itemInfoUpdated()
{
    // Covers what the item map feeds; the path stays as it was, so pathChanged() is not sent.
    emit itemIdChanged();
    emit titleChanged();
    emit snippetChanged();
    emit descriptionChanged();
    emit tagsChanged();
    emit thumbnailChanged();
    emit createdChanged();
    emit modifiedChanged();
    emit statusChanged();
    emit dependenciesChanged();
    emit itemInfoChanged();
    emit licenseInfoChanged();
    emit accessInformationChanged();
}

void AppInfo::clearAppInfo()
{
    m_appInfo.clear();
}

int AppInfo::majorVersion() const
{
    return version(QStringLiteral("major"), defaultVersion(QStringLiteral("major")));
}

int AppInfo::minorVersion() const
{
    return version(QStringLiteral("minor"), defaultVersion(QStringLiteral("minor")));
}

int AppInfo::microVersion() const
{
    return version(QStringLiteral("micro"), defaultVersion(QStringLiteral("micro")));
}

QString AppInfo::version() const
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion()).arg(minorVersion()).arg(microVersion());
}

int AppInfo::version(const QString &key, int defaultValue) const
{
    const QVariantMap versionMap = appInfoValue(QStringLiteral("version")).toMap();
    const auto it = versionMap.constFind(key);
    // A member that is present but is not a number reads as 0, not as the default.
    return it == versionMap.constEnd() ? defaultValue : it->toInt();
}

void AppInfo::setVersion(const QString &key, int value)
{
    QVariantMap versionMap = appInfoValue(QStringLiteral("version")).toMap();
    const auto it = versionMap.constFind(key);
    if (it != versionMap.constEnd()) {
        // An equal stored value ends here without a signal, so a binding that writes back what it
        // read does not loop.
        if (it->toInt() == value)
            return;
    } else if (value == 0 && defaultVersion(key) == 0) {
        // A missing member counts as 0; a missing major or micro reads 1, so storing 0 there is a change.
        return;
    }
    // The map is a copy, so it must be stored back whole; the other members keep their values. A
    // major version of 1 set on a missing member also gets here and is stored, though it reads the
    // same as before.
    versionMap.insert(key, value);
    setAppInfoValue(QStringLiteral("version"), versionMap, false);
    emit versionChanged();
}

void AppInfo::setMajorVersion(int value)
{
    setVersion(QStringLiteral("major"), value);
}

void AppInfo::setMinorVersion(int value)
{
    setVersion(QStringLiteral("minor"), value);
}

void AppInfo::setMicroVersion(int value)
{
    setVersion(QStringLiteral("micro"), value);
}

AppInfo::AppType AppInfo::type() const
{
    QVariant typeValue = appInfoValue(QStringLiteral("type"));
    // A type in the app data wins over the keywords. readAppInfo() stores the derived name there,
    // so keywords changed later have no effect until the app data is read again or cleared.
    if (!typeValue.isValid() || typeValue.isNull()) {
        const QStringList keywords = itemInfoValue(QStringLiteral("typeKeywords")).toStringList();
        // Template is asked before tool, so an item with both keywords is a template; one with
        // neither is a plain app.
        if (keywords.contains(QLatin1String("template"), Qt::CaseInsensitive))
            typeValue = QStringLiteral("template");
        else if (keywords.contains(QLatin1String("tool"), Qt::CaseInsensitive))
            typeValue = QStringLiteral("tool");
        else
            typeValue = QStringLiteral("app");
    }
    return static_cast<AppType>(EnumUtility::enumValue(this, "AppType", typeValue, Unknown));
}

QString AppInfo::typeString() const
{
    return EnumUtility::enumValueName(this, "AppType", type());
}

// Works on bare keywords, with the same order of precedence as the member function but without
// looking at any stored type.
AppInfo::AppType AppInfo::type(const QStringList &typeKeywords, const QString &text)
{
    Q_UNUSED(text)
    if (typeKeywords.contains(QLatin1String("template"), Qt::CaseInsensitive))
        return Template;
    if (typeKeywords.contains(QLatin1String("tool"), Qt::CaseInsensitive))
        return Tool;
    return App;
}

QString AppInfo::itemId() const
{
    return itemInfoString(QStringLiteral("id"));
}

void AppInfo::setItemId(const QString &itemId)
{
    if (itemId == this->itemId())
        return;
    // The signal for the id comes from setItemInfoValue(), as it does for title, snippet and
    // description; emitting it here as well would send it twice.
    setItemInfoValue(QStringLiteral("id"), itemId, false);
}

QString AppInfo::title() const
{
    return itemInfoString(QStringLiteral("title"));
}

void AppInfo::setTitle(const QString &title)
{
    if (title == this->title())
        return;
    setItemInfoValue(QStringLiteral("title"), title, false);
}

QString AppInfo::snippet() const
{
    return itemInfoString(QStringLiteral("snippet"));
}

void AppInfo::setSnippet(const QString &snippet)
{
    if (snippet == this->snippet())
        return;
    setItemInfoValue(QStringLiteral("snippet"), snippet, false);
}

QString AppInfo::description() const
{
    return itemInfoString(QStringLiteral("description"));
}

void AppInfo::setDescription(const QString &description)
{
    if (description == this->description())
        return;
    setItemInfoValue(QStringLiteral("description"), description, false);
}

QStringList AppInfo::tags() const
{
    return itemInfoValue(QStringLiteral("tags")).toStringList();
}

void AppInfo::setTags(const QStringList &tags)
{
    QStringList cleaned;
    for (const QString &tag : tags) {
        // Spaces around a tag are cut and blank tags dropped, so " map " and "  " leave just
        // "map". Duplicates stay.
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty())
            cleaned.append(trimmed);
    }
    setItemInfoValue(QStringLiteral("tags"), cleaned, false);
    // setItemInfoValue() has no signal of its own for tags, so it is sent here. There is no
    // comparison with the old tags: equal ones signal too.
    emit tagsChanged();
}

QString AppInfo::owner() const
{
    return itemInfoString(QStringLiteral("owner"));
}

QString AppInfo::access() const
{
    return itemInfoString(QStringLiteral("access"));
}

int AppInfo::avgRating() const
{
    return itemInfoValue(QStringLiteral("avgRating")).toInt();
}

int AppInfo::numRatings() const
{
    return itemInfoValue(QStringLiteral("numRatings")).toInt();
}

QString AppInfo::licenseInfo() const
{
    return itemInfoString(QStringLiteral("licenseInfo"));
}

void AppInfo::setLicenseInfo(const QString &licenseInfo)
{
    if (licenseInfo == this->licenseInfo())
        return;
    setItemInfoValue(QStringLiteral("licenseInfo"), licenseInfo, false);
    // Sent here because setItemInfoValue() does not announce this key by name.
    emit licenseInfoChanged();
}

QString AppInfo::accessInformation() const
{
    return itemInfoString(QStringLiteral("accessInformation"));
}

void AppInfo::setAccessInformation(const QString &accessInformation)
{
    if (accessInformation == this->accessInformation())
        return;
    setItemInfoValue(QStringLiteral("accessInformation"), accessInformation, false);
    emit accessInformationChanged();
}

QUrl AppInfo::thumbnail() const
{
    // When the flag is set, the path is used as it is, without looking whether the file is there.
    if (m_useThumbnailPath)
        return FileUtility::pathUrl(thumbnailPath());
    // A local picture is preferred when it exists; otherwise the item's own URL is used, which may
    // be empty.
    if (m_isLocal) {
        const QString path = thumbnailPath();
        if (QFileInfo(path).isFile())
            return FileUtility::pathUrl(path);
    }
    return itemInfoValue(QStringLiteral("thumbnailUrl")).toUrl();
}

QString AppInfo::thumbnailPath() const
{
    // A path set explicitly, or found beside a cached item, comes before the default picture in
    // the app folder. Without a folder the result is empty.
    if (!m_thumbnailPath.isEmpty())
        return m_thumbnailPath;
    return descriptionFilePath(QStringLiteral("thumbnail.png"));
}

void AppInfo::setThumbnailPath(const QString &path)
{
    m_thumbnailPath = path;
}

void AppInfo::setThumbnailPath(const QUrl &url)
{
    m_thumbnailPath = FileUtility::resolvedPath(url, true);
}

QDateTime AppInfo::created() const
{
    return fromEpochValue(itemInfoValue(QStringLiteral("created")));
}

QDateTime AppInfo::modified(bool fromItemInfo) const
{
    // An item that is not local has no files to date, so its recorded time is the one to go by.
    if (!m_isLocal || fromItemInfo)
        return fromEpochValue(itemInfoValue(QStringLiteral("modified")));

    // A refusal is only logged; the listing below is still tried and may then come back empty,
    // which gives an invalid time.
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, m_folder))
        qmlInfo(this) << Q_FUNC_INFO << " PermissionUtility::READ_EXTERNAL_STORAGE"
                      << " false";

    // Hidden files (".info.json") and per-user files such as "appinfo.user" are not part of the app.
    QDateTime latest;
    // Lists the files directly in the app folder; a change inside a subfolder does not show in the
    // result. Hidden files are left out because QDir::Hidden is not asked for, so saving the
    // pinned state does not make the app look edited.
    const QFileInfoList files = m_folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (file.fileName().endsWith(QLatin1String(".user")))
            continue;
        const QDateTime time = file.lastModified();
        // The first file is taken whatever its time, since an invalid time cannot be compared
        // usefully; after that the newest wins.
        if (!latest.isValid() || latest < time)
            latest = time;
    }
    return latest;
}

void AppInfo::checkModified()
{
    // Moves the recorded time forward to the newest file and does not move it back. A folder
    // without files leaves it alone. The change is in memory until the item data is written.
    const QDateTime localTime = modified(false);
    if (localTime.isValid() && modified(true) < localTime)
        setItemInfoValue(QStringLiteral("modified"), localTime, false);
}

bool AppInfo::statusUpdate(const QVariantMap &cacheEntry)
{
    // Both flags fall before the entry is looked at, so an empty entry leaves the app with neither
    // an update nor local changes.
    m_isUpdateAvailable = false;
    emit statusChanged();
    m_isUpdatedLocally = false;
    emit statusChanged();

    if (cacheEntry.isEmpty()) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Cache entry empty";
        return true;
    }

    const QDateTime portalTime = fromEpochValue(cacheEntry.value(QStringLiteral("modified")));
    const QDateTime localTime = modified(false);
    // A folder without files has no time of its own: it counts as older than any portal copy.
    m_isUpdateAvailable = !localTime.isValid() || localTime < portalTime;
    emit statusChanged();
    // Both comparisons are strict, so equal times set neither flag. With a portal time of 2000 ms,
    // a local time of 1000 offers an update and one of 3000 counts as edited here.
    m_isUpdatedLocally = localTime.isValid() && portalTime < localTime;
    emit statusChanged();
    return true;
}

bool AppInfo::isOnlineRequired() const
{
    return appInfoValue(QStringLiteral("onlineRequired"), false).toBool();
}

bool AppInfo::isSignInRequired() const
{
    return appInfoValue(QStringLiteral("signInRequired"), false).toBool();
}

QVariantList AppInfo::dependencies() const
{
    QVariantList result;
    const QVariantList entries = appInfoValue(QStringLiteral("dependencies")).toList();
    for (const QVariant &entry : entries) {
        // A bare id "abc" becomes a map with "abc" as both "itemId" and "name", the keys that
        // AppDependency reads. Maps pass unchanged, and entries of other types are dropped.
        if (entry.userType() == QMetaType::QString) {
            const QString itemId = entry.toString();
            result.append(
                QVariantMap { { QStringLiteral("itemId"), itemId }, { QStringLiteral("name"), itemId } });
        } else if (entry.userType() == QMetaType::QVariantMap) {
            result.append(entry);
        }
    }
    return result;
}

void AppInfo::setDependencies(const QVariantList &dependencies)
{
    setAppInfoValue(QStringLiteral("dependencies"), dependencies, false);
    emit dependenciesChanged();
}

bool AppInfo::pinned() const
{
    return localInfo(QStringLiteral("pinned"), false).toBool();
}

void AppInfo::setPinned(bool pinned)
{
    if (pinned == this->pinned())
        return;
    setLocalInfo(QStringLiteral("pinned"), pinned, false);
    // Saved at once, unlike the other setters. An unchanged value returned earlier, so the file is
    // not rewritten for nothing.
    writeLocalInfo();
    emit pinnedChanged();
}

QString AppInfo::sortKey() const
{
    // Lower case makes the order ignore case. An app that is neither local nor published gets an
    // empty key.
    if (m_isLocal || isPublished())
        return title().toLower();
    return QString();
}

void AppInfo::readAppInfo()
{
    m_appInfo = readDescription(descriptionFilePath(kAppInfoFileName));
    // Fills in the defaults only where the file had no such key. They become part of the map, so
    // writeAppInfo() saves them, and the map is not empty even when the file is missing.
    setAppInfoValue(QStringLiteral("type"), typeString(), true);
    setAppInfoValue(QStringLiteral("mainFile"), kDefaultMainFile, true);
}

void AppInfo::readItemInfo(const QString &filePath)
{
    m_itemInfo = readDescription(filePath);
}

void AppInfo::readLocalInfo()
{
    m_localInfo = readDescription(localInfoPath());
}

bool AppInfo::writeAppInfo()
{
    // For an app that is not local the path is empty on purpose: writeDescription() then logs the
    // refusal and returns false.
    return writeDescription(
        Q_FUNC_INFO, m_isLocal ? descriptionFilePath(kAppInfoFileName) : QString(), m_appInfo);
}

bool AppInfo::writeItemInfo(const QString &filePath, bool touchModified)
{
    // Set before the write so that the new time reaches the file.
    if (touchModified)
        setItemInfoValue(QStringLiteral("modified"), QDateTime::currentDateTime(), false);
    // An empty file path means the app's own "iteminfo.json"; without a folder that is empty too,
    // and the write is refused.
    const QString target = filePath.isEmpty() ? descriptionFilePath(kItemInfoFileName) : filePath;
    return writeDescription(Q_FUNC_INFO, target, m_itemInfo);
}

bool AppInfo::writeLocalInfo()
{
    const QString path = localInfoPath();
    const bool written = writeDescription(Q_FUNC_INFO, path, m_localInfo);
    // Hidden only after a successful write, when there is a file to hide.
    if (written)
        FileUtility::setHidden(path, true);
    return written;
}

QString AppInfo::localInfoPath() const
{
    return descriptionFilePath(kLocalInfoFileName);
}

void AppInfo::write()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    writeAppInfo();
    writeLocalInfo();
    // False keeps the recorded modification time, so saving does not by itself mark the item as
    // changed.
    writeItemInfo(QString(), false);
}

QVariant AppInfo::appInfoValue(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_appInfo, key, defaultValue);
}

QVariant AppInfo::itemInfoValue(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_itemInfo, key, defaultValue);
}

QVariant AppInfo::localInfo(const QString &key, const QVariant &defaultValue) const
{
    return infoValue(m_localInfo, key, defaultValue);
}

QVariant AppInfo::infoValue(const QVariantMap &map, const QString &key, const QVariant &defaultValue)
{
    const auto it = map.constFind(key);
    // A key that is present with a null value returns that null; the default is for missing keys
    // only.
    return it == map.constEnd() ? defaultValue : *it;
}

bool AppInfo::setAppInfoValue(const QString &key, const QVariant &value, bool onlyIfMissing)
{
    return setInfoValue(m_appInfo, key, value, onlyIfMissing);
}

bool AppInfo::setItemInfoValue(const QString &key, const QVariant &value, bool onlyIfMissing)
{
    // False means that the key was there already and had to be kept; then nothing changed and
    // nothing is signalled.
    if (!setInfoValue(m_itemInfo, key, value, onlyIfMissing))
        return false;

    // Only these keys have their own signal here. A setter for any other key must send its signal
    // itself, as setTags() does; itemInfoChanged() goes out for all of them.
    if (key == QLatin1String("id"))
        emit itemIdChanged();
    else if (key == QLatin1String("title"))
        emit titleChanged();
    else if (key == QLatin1String("owner"))
        emit ownerChanged();
    else if (key == QLatin1String("snippet"))
        emit snippetChanged();
    else if (key == QLatin1String("description"))
        emit descriptionChanged();
    emit itemInfoChanged();
    return true;
}

void AppInfo::setLocalInfo(const QString &key, const QVariant &value, bool onlyIfMissing)
{
    if (onlyIfMissing && m_localInfo.contains(key))
        return;
    // Stores the value as given, without the conversion of setInfoValue(), so callers should pass
    // plain data that JSON can hold.
    m_localInfo.insert(key, value);
}

bool AppInfo::setInfoValue(QVariantMap &map, const QString &key, const QVariant &value, bool onlyIfMissing)
{
    // Store plain data only, so that the maps can be written as JSON.
    QVariant converted = value;
    if (value.userType() == qMetaTypeId<QJSValue>()) {
        const QJSValue scriptValue = value.value<QJSValue>();
        // Arrays are asked about first because a script array is an object too and would otherwise
        // be turned into a map.
        if (scriptValue.isArray()) {
            converted = scriptValue.toVariant().toList();
            qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << key << "=" << converted << value;
        } else if (scriptValue.isObject()) {
            converted = scriptValue.toVariant().toMap();
        }
    } else if (value.userType() == QMetaType::QDateTime) {
        // Milliseconds since 1970, the form that fromEpochValue() reads back: one second past the
        // start of 1970 in UTC is stored as 1000.
        converted = value.toDateTime().toMSecsSinceEpoch();
    }

    // Presence is what counts, so a key with an empty or null value is not overwritten either.
    if (onlyIfMissing && map.contains(key))
        return false;
    map.insert(key, converted);
    return true;
}

bool AppInfo::exists() const
{
    return exists(m_path);
}

bool AppInfo::exists(const QString &path)
{
    // Adjusted first because QFileInfo and QDir know resources by ":" and not by "qrc:".
    const QString adjusted = adjustPath(path);
    if (adjusted.isEmpty())
        return false;
    const QFileInfo info(adjusted);
    QDir folder;
    if (info.isDir()) {
        folder = QDir(adjusted);
    } else {
        // A QML file is played on its own, with or without a description.
        if (info.suffix().compare(QLatin1String("qml"), Qt::CaseInsensitive) == 0)
            return true;
        folder = info.dir();
    }
    // For a file of another kind than QML, the folder around it decides.
    return folder.exists(kAppInfoFileName);
}

QString AppInfo::adjustPath(const QString &path)
{
    if (path.startsWith(QLatin1String("qrc:")))
        return path.mid(3);
    // Other paths, including those that begin with ":" already, pass unchanged.
    return path;
}

QVariant AppInfo::value(const QString &key, const QVariant &defaultValue) const
{
    if (key.startsWith(kItemInfoPrefix))
        return itemInfoValue(key.mid(kItemInfoPrefix.size()), defaultValue);
    return appInfoValue(key, defaultValue);
}

void AppInfo::setValue(const QString &key, const QVariant &value)
{
    if (key.startsWith(kItemInfoPrefix)) {
        setItemInfoValue(key.mid(kItemInfoPrefix.size()), value, false);
        return;
    }
    setAppInfoValue(key, value, false);
    // Of the app data keys, only this one is announced here; a change to "version" or
    // "dependencies" made through setValue() sends no signal, unlike their own setters.
    if (key == QLatin1String("properties"))
        emit propertiesChanged();
}

QVariant AppInfo::propertyValue(const QString &name, const QVariant &defaultValue) const
{
    // Looks inside the "properties" map of the app data, so the name takes no "itemInfo/" prefix.
    return infoValue(properties(), name, defaultValue);
}

QString AppInfo::itemInfoString(const QString &key) const
{
    return itemInfoValue(key).toString();
}

QString AppInfo::appInfoString(const QString &key, const QString &defaultValue) const
{
    return appInfoValue(key, defaultValue).toString();
}

QString AppInfo::descriptionFilePath(const QString &fileName) const
{
    // An empty QDir would resolve the name against the working folder, so without a path there is
    // no file path at all. The read and write helpers take the empty result as "no file".
    if (m_path.isEmpty())
        return QString();
    return m_folder.filePath(fileName);
}

bool AppInfo::isResourcePath() const
{
    return m_path.startsWith(QLatin1Char(':'));
}

// A description without a folder has nowhere to go; a damaged file is kept aside before it is replaced,
// since the maps hold only what could be read from it.
bool AppInfo::writeDescription(const char *function, const QString &filePath, const QVariantMap &map)
{
    if (filePath.isEmpty()) {
        qCCritical(FRAMEWORK_CORE) << function << "Not a local app";
        return false;
    }
    // The file is read again just before writing, because it may have been damaged or edited since
    // the maps were filled.
    if (JsonUtility::isDamagedObject(FileUtility::readFile(filePath))) {
        const QString backup = FileUtility::keepDamagedFile(filePath);
        // An empty name means that no copy was kept; the write is then given up, so the old
        // content is not lost.
        if (backup.isEmpty()) {
            qCCritical(FRAMEWORK_CORE)
                << function << "Damaged description could not be kept, not written:" << filePath;
            return false;
        }
        qCWarning(FRAMEWORK_CORE) << function << "Damaged description" << filePath << "kept as" << backup;
    }
    return JsonUtility::writeFile(filePath, map);
}

QVariantMap AppInfo::readDescription(const QString &filePath)
{
    if (filePath.isEmpty())
        return QVariantMap();
    const QVariantMap map = JsonUtility::readFile(filePath);
    // An empty map may mean a missing file, a folder, bad JSON or a plain "{}"; the checks below
    // tell them apart for the log. The caller gets an empty map in all four cases.
    if (!map.isEmpty())
        return map;

    // A missing file is ordinary; one that is there but gives nothing deserves a word.
    const QFileInfo info(filePath);
    if (info.isDir()) {
        // Tested before the content, since a folder also exists but cannot be read as a file.
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Description is a folder, using defaults:" << filePath;
    } else if (info.exists() && !QJsonDocument::fromJson(FileUtility::readFile(filePath)).isObject()) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO
                                  << "Description is not a JSON object, using defaults:" << filePath;
    }
    return map;
}
