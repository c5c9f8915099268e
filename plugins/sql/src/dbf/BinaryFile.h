#pragma once

#include <QByteArray>
#include <QFile>

// The file under the dBASE and shapefile readers. Scans read small records one after another: readAt
// serves them from a read-ahead block, so a record costs a copy, not a seek and a read.
class BinaryFile : public QFile
{
    Q_OBJECT

public:
    using QFile::QFile;

    // Reads up to length bytes at offset; the number read, or -1.
    qint64 readAt(qint64 offset, char *data, qint64 length);
    // Forgets the read-ahead block, so the next read sees the file as it is now.
    void dropCache();

    bool open(OpenMode mode) override;
    void close() override;

private:
    QByteArray m_Chunk;
    qint64 m_ChunkOffset = 0;
};
