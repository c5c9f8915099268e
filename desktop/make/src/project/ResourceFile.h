#pragma once

#include <QDir>
#include <QDomDocument>
#include <QObject>
#include <QString>

// Lists the files of a project's "qml" folder in its resource collection file. Every operation clears
// the error text first; a false result leaves the reason in errorString().
class ResourceFile : public QObject
{
    Q_OBJECT

public:
    explicit ResourceFile(QObject *parent = nullptr);

    bool load(const QString &fileName);
    // A "file" element for every file below the folder, then a save: each call leaves a whole file on disk.
    bool addFolder(const QString &folder);
    bool save();

    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_errorString; }
    const QDomDocument &document() const { return m_document; }

private:
    // The folder's files and those of its subfolders, in name order, appended without saving.
    void addFiles(const QDir &dir, const QDir &base, const QString &collectionName, QDomElement &qresource);

    QString m_fileName;
    QString m_errorString;
    QDomDocument m_document;
};
