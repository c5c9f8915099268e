#pragma once

#include "CorvalaObject.h"

#include <QStringList>
#include <QVariantMap>

#include <unzip.h>

class ZipFileInfo;

// Reads a zip archive: its file and folder names, entries as text or JSON, and extraction into a folder.
class ZipReader : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // Whether entry names are looked up exactly; false uses the platform's default.
    Q_PROPERTY(bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY caseSensitiveChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY pathChanged)
    Q_PROPERTY(QStringList fileNames READ fileNames NOTIFY fileNamesChanged)
    Q_PROPERTY(QStringList folderNames READ folderNames NOTIFY folderNamesChanged)

public:
    // minizip's result codes.
    enum Result {
        EndOfListOfFile = UNZ_END_OF_LIST_OF_FILE,
        ErrNo = UNZ_ERRNO,
        EndOfFile = UNZ_EOF,
        ParameterError = UNZ_PARAMERROR,
        BadZipFile = UNZ_BADZIPFILE,
        InternalError = UNZ_INTERNALERROR,
        CrcError = UNZ_CRCERROR,
    };
    Q_ENUM(Result)

    // The most readTextFile and readJsonFile take from one entry; larger entries are refused (extract
    // them to a file instead, which has no bound).
    static constexpr qint64 kMaximumReadSize = 64 * 1024 * 1024;

    explicit ZipReader(QObject *parent = nullptr);
    ~ZipReader() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool caseSensitive);
    bool isOpen() const { return m_zip != nullptr; }
    QStringList fileNames();
    QStringList folderNames();

    Q_INVOKABLE void close();
    Q_INVOKABLE bool exists(const QString &fileName);
    Q_INVOKABLE ZipFileInfo *fileInfo(const QString &fileName);
    Q_INVOKABLE bool extractFile(const QString &fileName, const QString &outputFilePath);
    Q_INVOKABLE bool extractAll(const QString &outputPath, const QString &basePath = QString());
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QString readTextFile(const QString &fileName);
    Q_INVOKABLE QVariantMap readJsonFile(const QString &fileName);

signals:
    void pathChanged();
    void caseSensitiveChanged();
    void fileNamesChanged();
    void folderNamesChanged();
    void error(const QString &fileName, const QString &outputFileName, ZipReader::Result result);
    void progress(const QString &fileName, const QString &outputFileName, double percent);
    void completed();

private:
    bool open(const char *function);
    bool locate(const QString &fileName);
    QByteArray readEntry(const QString &fileName);
    bool extractCurrent(const QString &entryName, const QString &outputFilePath);

    QString m_path;
    bool m_caseSensitive = false;
    unzFile m_zip = nullptr;
};
