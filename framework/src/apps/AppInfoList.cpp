#include "AppInfoList.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"

#include <QHash>
#include <QSettings>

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
    return QSettings().value(key, defaultFolder(key)).toString();
}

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

AppInfoList::AppInfoList(QObject *parent)
    : CorvalaObject(parent)
{
    // Creation failures here are not reported: a missing folder shows up as an empty list later.
    FileUtility::mkpath(appsSearchPath(0));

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

QDir &AppInfoList::cacheDir()
{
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
    return cacheDir();
}

void AppInfoList::initCache()
{
    cacheDir(PackagesCacheDir);
}
