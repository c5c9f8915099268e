#pragma once

#include "BinaryFile.h"

#include <QByteArray>

// A file of the shapefile family (main file or spatial index data) with its position file: the
// 100-byte header, the index entries and the records.
class VFile : public BinaryFile
{
    Q_OBJECT

public:
    struct IndexRecord
    {
        qint32 offset = 0;
        qint32 length = 0;
    };

    explicit VFile(QObject *parent = nullptr);
    ~VFile() override;

    bool openFile(const QString &path);
    bool readHeader();
    // 0: the big-endian fields are stored little-endian; 1: big-endian; -1: not of this family.
    static int getFileType(BinaryFile &file);
    bool readIndexRecord(int index, IndexRecord &record);
    int getRecordLength(int index);
    bool readRecord(int index, QByteArray &bytes);
    // A 32-bit integer of the detected order at the file's position; 0 when it cannot be read.
    qint32 readOrdered(BinaryFile &file) const;
    // A 32-bit integer of the detected order from memory.
    qint32 ordered(const char *bytes) const;
    // length bytes at offset of the main file; false when they are not all there.
    bool readContent(qint64 offset, qint64 length, QByteArray &bytes);

    static void reverse(void *address, int n);
    static void memrcpy(void *destination, const void *source, int n);
    static void reverseItems(void *address, int itemSize, int count);

    int m_ByteOrder = -1;
    qint32 m_FileCode = 0;
    qint32 m_Unused1 = 0;
    qint32 m_FixedLength = 0;
    qint32 m_Unused3 = 0;
    qint32 m_Unused5 = 0;
    qint32 m_FileLength = 0;
    QByteArray m_Header;
    BinaryFile m_IndexFile;
};
