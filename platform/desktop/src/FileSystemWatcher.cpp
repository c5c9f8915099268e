/*
 * Turns a list of folder paths or file URLs into the watches of one QFileSystemWatcher and passes
 * its directory changes on as folderChanged().
 */
#include "FileSystemWatcher.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

FileSystemWatcher::FileSystemWatcher(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileSystemWatcher::folderChanged);
}

void FileSystemWatcher::setPaths(const QStringList &paths)
{
    // m_paths keeps the list as given, skipped entries included, so setting an equal list again
    // does nothing, even if a missing folder has appeared since.
    if (paths == m_paths)
        return;
    m_paths = paths;

    const QStringList watched = m_watcher.directories() + m_watcher.files();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);

    for (const QString &entry : paths) {
        // QML hands folders over as file URLs as often as paths.
        const QString path = entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
            ? QUrl(entry).toLocalFile()
            : entry;
        if (path.isEmpty() || !QFileInfo(path).isDir()) {
            qWarning() << Q_FUNC_INFO << "Not a folder, not watched:" << entry;
            continue;
        }
        if (!m_watcher.addPath(path))
            qWarning() << Q_FUNC_INFO << "Cannot watch:" << path;
    }
    emit pathsChanged();
}
