#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Path variables ($NAME/... and ~NAME/...) and whole-file helpers used by every path-taking object.
class FileUtility
{
public:
    FileUtility() = delete;

    static QString pathVariable(
        const QString &name, const QString &defaultValue = QString(), bool searchSettings = true);
    static void setPathVariable(const QString &name, const QString &value);
    // 0 undefined, 1 application object, 2 settings group, 3 environment only (desktop).
    static int pathVariableType(const QString &name, bool searchSettings = true);
    static bool pathVariableExists(const QString &name, bool searchSettings = true);
    static QStringList pathVariableNames();
    static QVariantMap pathVariablesMap();
    static QString defaultPathVariable(const QString &name);
    static QString defaultHomePath();
    static QString defaultTempPath();
    static QByteArray pathPropertyName(const QString &name);

    static QString homePath();
    static bool setHomePath(const QString &path);

    static QString resolvedPath(const QString &path, bool searchSettings = true);
    static QString resolvedPath(const QUrl &url, bool searchSettings = true);
    static QUrl resolvedPathUrl(const QString &path, bool searchSettings = true);
    static QUrl pathUrl(const QString &path);
    static QUrl resourcePathUrl(const QString &path);

    static bool mkpath(const QDir &folder);
    static bool mkpath(const QString &path);
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &data);
    static bool setDateTime(
        const QString &path, const QDateTime &lastAccessed, const QDateTime &lastModified);
    static bool copyDateTime(const QString &fromFilePath, const QString &toFilePath);
    static QStringList dirEntryList(const QDir &folder);
    static bool setHidden(const QString &path, bool hidden);

    // Whether text from a description may serve as a file name inside a folder: not blank, no folder
    // separator, not "." or "..", so it can never lead out of the folder.
    static bool isPlainFileName(const QString &name);
    // Moves a damaged file aside (to "<name>.bak", or "<name>.N.bak" when that exists) so the next
    // write cannot destroy what it held; returns the backup's path, empty when nothing was moved.
    static QString keepDamagedFile(const QString &fileName);
    // The absolute path with every link of its existing part resolved (a part that does not exist yet
    // is appended as it is), so that two routes to one file compare equal.
    static QString canonicalPath(const QString &path);
};
