/*
 * Wraps one QStorageInfo and lists the mounted volumes for QML. The path and URL setters resolve
 * their input and meet in applyPath(), which moves the wrapped object to the new volume and
 * signals. The volume list is read into a static member by mountedVolumes(), and the two list
 * callbacks then serve the count and the elements from it.
 */
#include "StorageInfo.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"

QList<QStorageInfo> StorageInfo::m_Volumes;

StorageInfo::StorageInfo(QObject *parent)
    : CorvalaObject(parent)
    , m_storage(QStorageInfo::root())
{ }

StorageInfo::StorageInfo(const QString &path, QObject *parent)
    : CorvalaObject(parent)
    , m_storage(FileUtility::resolvedPath(path, true))
{ }

StorageInfo::StorageInfo(const QUrl &url, QObject *parent)
    : CorvalaObject(parent)
    , m_storage(FileUtility::resolvedPath(url, true))
{ }

StorageInfo::StorageInfo(const QStorageInfo &storage, QObject *parent)
    : CorvalaObject(parent)
    , m_storage(storage)
{ }

void StorageInfo::setPath(const QString &path)
{
    applyPath(path, FileUtility::resolvedPath(path, true));
}

void StorageInfo::applyPath(const QString &path, const QString &resolved)
{
    // Compared with the volume's root, so a path deeper inside the current volume still goes on
    // and signals.
    if (resolved == m_storage.rootPath())
        return;

    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path << ">>" << resolved;
    // This folder stands for the old root; folder() builds a new one on demand.
    delete m_folder;
    m_folder = nullptr;
    m_storage.setPath(resolved);
    m_storage.refresh();
    emit pathChanged();
}

QUrl StorageInfo::url() const
{
    return FileUtility::pathUrl(m_storage.rootPath());
}

void StorageInfo::setUrl(const QUrl &url)
{
    if (url == this->url())
        return;
    applyPath(url.toString(), FileUtility::resolvedPath(url, true));
}

FileFolder *StorageInfo::folder()
{
    if (!m_folder)
        m_folder = new FileFolder(QDir(m_storage.rootPath()), this);
    return m_folder;
}

QQmlListProperty<StorageInfo> StorageInfo::mountedVolumes()
{
    m_Volumes = QStorageInfo::mountedVolumes();
    return QQmlListProperty<StorageInfo>(this, nullptr, &StorageInfo::volumeCount, &StorageInfo::volumeAt);
}

int StorageInfo::volumeCount(QQmlListProperty<StorageInfo> *list)
{
    Q_UNUSED(list)
    return m_Volumes.size();
}

StorageInfo *StorageInfo::volumeAt(QQmlListProperty<StorageInfo> *list, int index)
{
    Q_UNUSED(list)
    if (index < 0 || index >= m_Volumes.size())
        return nullptr;
    // The new object copies the entry, so it does not depend on the shared list afterwards.
    return setJavaScriptOwnership(new StorageInfo(m_Volumes.at(index)));
}

void StorageInfo::refresh()
{
    m_storage.refresh();
    emit mountedVolumesChanged();
}
