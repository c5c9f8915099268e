/*
 * Lets QML read one archive entry as plain properties. setFilePath stores the entry's name
 * together with its minizip record, and the getters compute their answers from those two, so none
 * of them touches the archive. The properties share filePathChanged as their notify signal.
 */
#pragma once

#include "CorvalaObject.h"

#include <QDateTime>
#include <QString>

#include <unzip.h>

// One entry of a zip archive, as a snapshot taken when it was asked for.
class ZipFileInfo : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString filePath READ filePath NOTIFY filePathChanged)
    Q_PROPERTY(qint64 size READ size NOTIFY filePathChanged)
    Q_PROPERTY(qint64 compressedSize READ compressedSize NOTIFY filePathChanged)
    // The entry's folder part, "." for a top-level entry.
    Q_PROPERTY(QString path READ path NOTIFY filePathChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY filePathChanged)
    Q_PROPERTY(QString suffix READ suffix NOTIFY filePathChanged)
    Q_PROPERTY(QDateTime lastModified READ lastModified NOTIFY filePathChanged)
    Q_PROPERTY(quint32 crc READ crc NOTIFY filePathChanged)

public:
    explicit ZipFileInfo(QObject *parent = nullptr);

    void setFilePath(const QString &filePath, const unz_file_info64 &record);
    const unz_file_info64 &record() const { return m_record; }

    QString filePath() const { return m_filePath; }
    qint64 size() const { return static_cast<qint64>(m_record.uncompressed_size); }
    qint64 compressedSize() const { return static_cast<qint64>(m_record.compressed_size); }
    QString path() const;
    QString fileName() const;
    QString suffix() const;
    QDateTime lastModified() const;
    quint32 crc() const { return static_cast<quint32>(m_record.crc); }

signals:
    void filePathChanged();

private:
    QString m_filePath;
    // Zeroed, so that until setFilePath has run the sizes and the CRC read 0 and lastModified
    // gives an invalid date.
    unz_file_info64 m_record {};
};
