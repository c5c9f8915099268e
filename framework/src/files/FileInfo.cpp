/*
 * Answers questions about one path from a QFileInfo record and reports changes to QML. A path or
 * url given to a constructor or setter is first resolved by FileUtility, which replaces a leading
 * $NAME or ~; setFile() then moves the record and the folder object together before it signals.
 * Permissions are read and written through QFile instead of the record.
 */
#include "FileInfo.h"

#include "FileFolder.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"

#include <QFile>

FileInfo::FileInfo(QObject *parent)
    : CorvalaObject(parent)
{ }

FileInfo::FileInfo(const QString &path, QObject *parent)
    : CorvalaObject(parent)
    , m_info(FileUtility::resolvedPath(path, true))
{ }

FileInfo::FileInfo(const QUrl &url, QObject *parent)
    : CorvalaObject(parent)
    , m_info(FileUtility::resolvedPath(url, true))
{ }

void FileInfo::setFilePath(const QString &path)
{
    // Compared after resolving, so setting "~/a.txt" while the record already holds that file's
    // full path emits nothing.
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_info.filePath())
        return;
    setFile(resolved);
}

QUrl FileInfo::url() const
{
    return FileUtility::pathUrl(m_info.filePath());
}

void FileInfo::setUrl(const QUrl &url)
{
    if (url == this->url())
        return;
    setFile(FileUtility::resolvedPath(url, true));
}

void FileInfo::setFile(const QString &path)
{
    // The record moves first because the folder takes its new path from it; the signals come last
    // so that handlers find both already moved.
    m_info.setFile(path);
    if (m_folder)
        m_folder->setPath(m_info.absolutePath());
    emit filePathChanged();
    emit permissionsChanged();
}

QDateTime FileInfo::created() const
{
    // Not every file system records a birth time; the status change time is the usual stand-in.
    const QDateTime birth = m_info.birthTime();
    return birth.isValid() ? birth : m_info.metadataChangeTime();
}

FileFolder *FileInfo::folder()
{
    if (!m_folder) {
        // The folder is a child of this object and is deleted with it. It gets the read-only flag
        // before a caller can see it.
        m_folder = new FileFolder(QDir(m_info.absolutePath()), this);
        m_folder->setReadOnly(m_readOnly);
    }
    return m_folder;
}

int FileInfo::permissions() const
{
    return static_cast<int>(QFile(m_info.filePath()).permissions());
}

void FileInfo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_folder)
        m_folder->setReadOnly(readOnly);
}

void FileInfo::refresh()
{
    // QFileInfo may keep facts it has already read. Dropping them and signalling makes bindings
    // read again, though the path is the same.
    m_info.refresh();
    emit filePathChanged();
}

bool FileInfo::setPermissions(int permission)
{
    if (m_readOnly) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "This is a read only folder" << m_info.filePath();
        return false;
    }
    if (!QFile(m_info.filePath()).setPermissions(QFileDevice::Permissions(permission))) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to set permissions to" << permission << "on"
                                  << m_info.filePath();
        return false;
    }
    emit permissionsChanged();
    return true;
}

bool FileInfo::hasExtendedProperty(const QString &name) const
{
    Q_UNUSED(name)
    return false;
}

QJSValue FileInfo::getExtendedProperty(const QString &name) const
{
    Q_UNUSED(name)
    return QJSValue();
}

bool FileInfo::setExtendedProperty(const QString &name, const QJSValue &value)
{
    Q_UNUSED(name)
    Q_UNUSED(value)
    return false;
}
