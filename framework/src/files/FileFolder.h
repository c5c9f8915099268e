/*
 * Declares the folder object that QML works with. Its state is one QDir, two lock flags and a
 * cached byte count; path, existence and folder name are read from the QDir at each call, so the
 * cached size is the one value that a path change can leave out of date. exists and size have
 * signals of their own because the disk can change while the path stays the same. FileInfo makes
 * one of these for the folder around its file, moves it with setPath() and hands on its read-only
 * flag.
 */
#pragma once

#include "CorvalaObject.h"

#include <QDir>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class File;
// FileInfo.h includes this header, so including it here would make a circle; a pointer in a
// signature needs no more than the name.
class FileInfo;
class Settings;

// A folder for QML: listings, whole-file reads and writes, copies, and objects for names inside it.
// Its owner can make it constant (the path cannot change) and read-only (its contents cannot change,
// neither through it nor through the objects it hands out).
class FileFolder : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY pathChanged)
    // Total bytes of all files below the folder, computed once until the path changes or refresh().
    Q_PROPERTY(qint64 size READ size NOTIFY sizeChanged)

public:
    explicit FileFolder(QObject *parent = nullptr);
    explicit FileFolder(const QString &path, QObject *parent = nullptr);
    explicit FileFolder(const QUrl &url, QObject *parent = nullptr);
    explicit FileFolder(const QDir &folder, QObject *parent = nullptr);

    // A relative folder is made absolute against the working directory: "data" under /home/app
    // reads as /home/app/data. Links are left unresolved.
    QString path() const { return m_dir.absolutePath(); }
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    bool exists() const { return m_dir.exists(); }
    // Takes the last part of the path as text, so /a/b/c gives "c" even when no such folder
    // exists.
    QString folderName() const { return m_dir.dirName(); }
    qint64 size() const;

    // Neither flag is a property or an invokable method, so QML can neither see nor lift a lock;
    // that is left to C++ code.
    bool isConstant() const { return m_constant; }
    void setConstant(bool constant) { m_constant = constant; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    Q_INVOKABLE bool cdUp();
    Q_INVOKABLE bool cd(const QString &path);
    Q_INVOKABLE QStringList fileNames(
        const QVariant &nameFilter = QStringLiteral("*"), bool subFolders = false) const;
    Q_INVOKABLE QStringList folderNames(
        const QVariant &nameFilter = QStringLiteral("*"), bool subFolders = false) const;
    Q_INVOKABLE bool makeFolder();
    Q_INVOKABLE bool removeFolder();
    Q_INVOKABLE bool removeFolder(const QString &folderName, bool recursive = false);
    Q_INVOKABLE bool makePath(const QString &path);
    Q_INVOKABLE bool removePath(const QString &path);
    Q_INVOKABLE QString filePath(const QString &fileName) const;
    Q_INVOKABLE QString relativeFilePath(const QString &fileName) const;
    Q_INVOKABLE QUrl fileUrl(const QString &fileName) const;
    Q_INVOKABLE bool fileExists(const QString &fileName) const;
    Q_INVOKABLE bool removeFile(const QString &fileName);
    Q_INVOKABLE bool renameFile(const QString &oldFileName, const QString &newFileName);
    Q_INVOKABLE bool copyFile(const QString &fileName, const QString &filePath);
    Q_INVOKABLE File *file(const QString &fileName) const;
    Q_INVOKABLE FileInfo *fileInfo(const QString &fileName) const;
    Q_INVOKABLE FileFolder *folder(const QString &folderName) const;
    Q_INVOKABLE QVariant readFile(const QString &fileName, const QVariantMap &options = QVariantMap()) const;
    Q_INVOKABLE bool writeFile(
        const QString &fileName, const QVariant &content, const QVariantMap &options = QVariantMap());
    Q_INVOKABLE QVariantMap readJsonFile(const QString &fileName) const;
    Q_INVOKABLE bool writeJsonFile(const QString &fileName, const QVariantMap &json);
    Q_INVOKABLE QString readTextFile(const QString &fileName) const;
    Q_INVOKABLE bool writeTextFile(const QString &fileName, const QString &text);
    Q_INVOKABLE Settings *settingsFile(const QString &fileName = QString()) const;
    Q_INVOKABLE void refresh();

signals:
    void pathChanged();
    void existsChanged();
    void sizeChanged();

private slots:
    void onPathChanged();

private:
    void initialize();
    void applyPath(const QString &path);
    bool refusedWhenConstant(const char *function) const;
    bool refusedWhenReadOnly(const char *function) const;
    QStringList entryNames(const QVariant &nameFilter, bool subFolders, bool withFiles) const;

    QDir m_dir;
    bool m_constant = false;
    bool m_readOnly = false;
    // -1 marks a total not yet computed, since an empty folder has the real total 0. It is mutable
    // so that the const size() can fill it.
    mutable qint64 m_size = -1;
};
