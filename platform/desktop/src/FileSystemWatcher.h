#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

// Watches a set of folders for the QML of the desktop tools: a change of a folder's contents (a file
// added, removed or renamed) raises folderChanged().
class FileSystemWatcher : public QObject
{
    Q_OBJECT

    // Folder paths or file URLs; a new list replaces the whole watched set.
    Q_PROPERTY(QStringList paths READ paths WRITE setPaths NOTIFY pathsChanged)

public:
    explicit FileSystemWatcher(QObject *parent = nullptr);

    QStringList paths() const { return m_paths; }
    void setPaths(const QStringList &paths);

signals:
    void pathsChanged();
    void folderChanged(const QString &path);

private:
    QFileSystemWatcher m_watcher;
    QStringList m_paths;
};
