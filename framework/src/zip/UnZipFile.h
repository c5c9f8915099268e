#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <unzip.h>

// Unpacks a downloaded package into a folder; framework code only.
class UnZipFile : public QObject
{
    Q_OBJECT

public:
    explicit UnZipFile(QObject *parent = nullptr);
    ~UnZipFile() override;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    // caseSensitivity takes minizip's values: 1 exact, 2 ignoring ASCII case, 0 the platform's default.
    bool locateFile(const QString &fileName, int caseSensitivity);
    QStringList entryList();
    QString currentFileName();
    QDateTime currentFileDateTime();
    bool gotoFirstFile();
    bool gotoNextFile();
    bool extractCurrentFile(const QString &outputPath);
    bool extractFile(const QString &fileName, int caseSensitivity, const QString &outputPath);
    // False when the archive is not open or any file entry could not be extracted whole.
    bool extractAll(const QString &folder);

private:
    unzFile m_zip = nullptr;
};
