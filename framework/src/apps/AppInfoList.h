#pragma once

#include "CorvalaObject.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The list of apps on this machine and on a portal. It also names the framework's standard folders
// (apps, templates, tools, data, modules, settings) and the download cache, creating them on construction.
class AppInfoList : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(
        QStringList searchPaths READ appsSearchPaths WRITE setAppsSearchPaths NOTIFY searchPathsChanged)
    Q_PROPERTY(QString dataPath READ dataPath CONSTANT)

public:
    enum FolderType {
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

    explicit AppInfoList(QObject *parent = nullptr);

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
    QString dataPath() const;

    QDir &cacheDir();
    QDir cacheDir(const QString &name);
    QDir cacheDir(CacheDir kind);
    void initCache();

signals:
    void searchPathsChanged();

private:
    QString m_appsSearchPaths;
    QDir m_dataDir { QString() };
    QDir m_modulesDir { QString() };
    QDir m_settingsDir { QString() };
    QDir m_cacheDir { QString() };
};
