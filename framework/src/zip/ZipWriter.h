#pragma once

#include "CorvalaObject.h"

#include <QDir>
#include <QStringList>

#include <zip.h>

// Adds files to a zip archive, creating it or appending to it. The archive is closed again after every
// call, so what is on disk is complete between calls.
class ZipWriter : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit ZipWriter(QObject *parent = nullptr);
    ~ZipWriter() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);

    Q_INVOKABLE void close();
    Q_INVOKABLE bool addFile(const QString &filePath, const QString &archivedFilePath = QString(),
        const QString &comment = QString(), bool append = true);

    bool zwAddFile(const QDir &folder, const QString &fileName, const QString &comment = QString());
    bool zwAddFiles(const QDir &folder, const QStringList &fileNames);

signals:
    void pathChanged();

private:
    bool addEntry(const QString &filePath, const QString &archivedFilePath, const QString &comment);

    QString m_path;
    zipFile m_zip = nullptr;
};
