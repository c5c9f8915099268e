/*
 * Declares the object that shows QML the facts about one path. Most getters pass straight through
 * to one QFileInfo, and filePathChanged() is the notifier for each property except permissions, so
 * a new path or a refresh() updates them together. The folder object is made on demand, belongs to
 * this object and shares its read-only flag. A subclass can override the path setters and move the
 * record with setFileRecord(); that call neither signals nor moves the folder object, so both are
 * left to the subclass.
 */
#pragma once

#include "CorvalaObject.h"
#include "FileFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJSValue>
#include <QUrl>

// The facts about one path, and a folder object for the folder that holds it.
class FileInfo : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY filePathChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY filePathChanged)
    Q_PROPERTY(qint64 size READ size NOTIFY filePathChanged)
    Q_PROPERTY(QString path READ path NOTIFY filePathChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY filePathChanged)
    Q_PROPERTY(QString baseName READ baseName NOTIFY filePathChanged)
    Q_PROPERTY(QString suffix READ suffix NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime lastModified READ lastModified NOTIFY filePathChanged)
    Q_PROPERTY(bool isFile READ isFile NOTIFY filePathChanged)
    Q_PROPERTY(bool isFolder READ isFolder NOTIFY filePathChanged)
    Q_PROPERTY(bool isReadable READ isReadable NOTIFY filePathChanged)
    Q_PROPERTY(bool isWritable READ isWritable NOTIFY filePathChanged)
    // False for Qt resources.
    Q_PROPERTY(bool isNativePath READ isNativePath NOTIFY filePathChanged)
    Q_PROPERTY(bool isSymLink READ isSymLink NOTIFY filePathChanged)
    Q_PROPERTY(QString symLinkTarget READ symLinkTarget NOTIFY filePathChanged)
    // Made on first read and then kept; it follows later path changes.
    Q_PROPERTY(FileFolder *folder READ folder NOTIFY filePathChanged)
    // A combination of Permission values.
    Q_PROPERTY(int permissions READ permissions WRITE setPermissionsProperty NOTIFY permissionsChanged)

public:
    // The values are Qt's own flag bits, not the octal digits of chmod. Owner read and write with
    // group and other read is 0x4000 + 0x2000 + 0x0040 + 0x0004 = 0x6044, which on Unix sets mode
    // 0644.
    enum Permission {
        ReadOwner = QFileDevice::ReadOwner,
        WriteOwner = QFileDevice::WriteOwner,
        ExeOwner = QFileDevice::ExeOwner,
        ReadUser = QFileDevice::ReadUser,
        WriteUser = QFileDevice::WriteUser,
        ExeUser = QFileDevice::ExeUser,
        ReadGroup = QFileDevice::ReadGroup,
        WriteGroup = QFileDevice::WriteGroup,
        ExeGroup = QFileDevice::ExeGroup,
        ReadOther = QFileDevice::ReadOther,
        WriteOther = QFileDevice::WriteOther,
        ExeOther = QFileDevice::ExeOther
    };
    Q_ENUM(Permission)

    explicit FileInfo(QObject *parent = nullptr);
    explicit FileInfo(const QString &path, QObject *parent = nullptr);
    explicit FileInfo(const QUrl &url, QObject *parent = nullptr);

    QString filePath() const { return m_info.filePath(); }
    virtual void setFilePath(const QString &path);
    QUrl url() const;
    virtual void setUrl(const QUrl &url);

    bool exists() const { return m_info.exists(); }
    // Gives 0 for a path that does not exist, so exists() is needed to tell it from an empty file.
    qint64 size() const { return m_info.size(); }
    QString path() const { return m_info.path(); }
    QString fileName() const { return m_info.fileName(); }
    // For /a/b.tar.gz the base name stops at the first dot and gives "b", while the suffix starts
    // after the last one and gives "gz"; path() gives /a.
    QString baseName() const { return m_info.baseName(); }
    QString suffix() const { return m_info.suffix(); }
    QDateTime created() const;
    QDateTime lastModified() const { return m_info.lastModified(); }
    bool isFile() const { return m_info.isFile(); }
    // Follows links, so a link to a folder counts as a folder while isSymLink() is true as well.
    bool isFolder() const { return m_info.isDir(); }
    bool isReadable() const { return m_info.isReadable(); }
    bool isWritable() const { return m_info.isWritable(); }
    bool isNativePath() const { return m_info.isNativePath(); }
    bool isSymLink() const { return m_info.isSymLink(); }
    QString symLinkTarget() const { return m_info.symLinkTarget(); }
    FileFolder *folder();
    int permissions() const;

    // Set by a read-only folder for what it hands out: permissions cannot change, and the folder
    // object is read-only too.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE bool setPermissions(int permission);
    Q_INVOKABLE bool hasExtendedProperty(const QString &name) const;
    Q_INVOKABLE QJSValue getExtendedProperty(const QString &name) const;
    Q_INVOKABLE bool setExtendedProperty(const QString &name, const QJSValue &value);

signals:
    void filePathChanged();
    void permissionsChanged();

protected:
    // Changes the path alone, for subclasses that announce the change their own way.
    void setFileRecord(const QString &path) { m_info.setFile(path); }

private:
    void setFile(const QString &path);
    // A property's WRITE function returns nothing, so the bool of setPermissions() is dropped
    // here; a refused write shows as a logged warning and no signal.
    void setPermissionsProperty(int permission) { setPermissions(permission); }

    QFileInfo m_info;
    // Null until folder() is first called, which is why setFile() and setReadOnly() test it before
    // use.
    FileFolder *m_folder = nullptr;
    bool m_readOnly = false;
};
