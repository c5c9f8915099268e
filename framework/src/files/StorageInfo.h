/*
 * Presents a volume to QML as properties read from a wrapped QStorageInfo. The inline getters pass
 * on what that object last read, so the figures stay as they were until refresh() or a change of
 * path. The folder object is created on first use, and the volume list is served by static
 * callbacks over one shared list.
 */
#pragma once

#include "CorvalaObject.h"
#include "FileFolder.h"

#include <QList>
#include <QQmlListProperty>
#include <QStorageInfo>
#include <QUrl>

// Facts about the volume that holds a path, and the list of mounted volumes.
class StorageInfo : public CorvalaObject
{
    Q_OBJECT

    // The volume's root path; setting a path inside a volume selects that volume.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(FileFolder *folder READ folder NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesAvailable READ bytesAvailable NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesFree READ bytesFree NOTIFY pathChanged)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY pathChanged)
    Q_PROPERTY(QString device READ device NOTIFY pathChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY pathChanged)
    Q_PROPERTY(QString fileSystemType READ fileSystemType NOTIFY pathChanged)
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY pathChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY pathChanged)
    Q_PROPERTY(bool isRoot READ isRoot NOTIFY pathChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY pathChanged)
    Q_PROPERTY(QString name READ name NOTIFY pathChanged)
    // Re-read on every read; each element access makes a new object owned by the script engine.
    Q_PROPERTY(QQmlListProperty<StorageInfo> mountedVolumes READ mountedVolumes NOTIFY mountedVolumesChanged)

public:
    // Starts on the root volume, so the getters have a volume before a path is set.
    explicit StorageInfo(QObject *parent = nullptr);
    explicit StorageInfo(const QString &path, QObject *parent = nullptr);
    explicit StorageInfo(const QUrl &url, QObject *parent = nullptr);
    // Used for the elements of mountedVolumes; it copies the given facts and resolves no path.
    explicit StorageInfo(const QStorageInfo &storage, QObject *parent = nullptr);

    QString path() const { return m_storage.rootPath(); }
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    // Creates the folder on the first call, with this object as parent, and again after a change
    // of path.
    FileFolder *folder();
    qint64 bytesAvailable() const { return m_storage.bytesAvailable(); }
    qint64 bytesFree() const { return m_storage.bytesFree(); }
    qint64 bytesTotal() const { return m_storage.bytesTotal(); }
    // Qt gives the device as bytes, which are decoded as UTF-8 for QML.
    QString device() const { return QString::fromUtf8(m_storage.device()); }
    QString displayName() const { return m_storage.displayName(); }
    QString fileSystemType() const { return QString::fromUtf8(m_storage.fileSystemType()); }
    bool isReadOnly() const { return m_storage.isReadOnly(); }
    bool isReady() const { return m_storage.isReady(); }
    bool isRoot() const { return m_storage == QStorageInfo::root(); }
    bool isValid() const { return m_storage.isValid(); }
    QString name() const { return m_storage.name(); }
    QQmlListProperty<StorageInfo> mountedVolumes();

    Q_INVOKABLE void refresh();

signals:
    void pathChanged();
    void mountedVolumesChanged();

private:
    // The first argument only appears in the log; the resolved path selects the volume.
    void applyPath(const QString &path, const QString &resolved);
    // Static, because QQmlListProperty takes plain function pointers.
    static int volumeCount(QQmlListProperty<StorageInfo> *list);
    static StorageInfo *volumeAt(QQmlListProperty<StorageInfo> *list, int index);

    // The volumes last read, shared by every object of the process.
    static QList<QStorageInfo> m_Volumes;

    QStorageInfo m_storage;
    // Null until folder() is called; as a child object it is deleted together with this one.
    FileFolder *m_folder = nullptr;
};
