/*
 * Reads the 100-byte header, the index entries and the records of a file and its companion index.
 * openFile opens both and calls readHeader, which detects the byte order first, because
 * readOrdered and ordered decode by m_ByteOrder. After that, readIndexRecord turns a zero-based
 * index into a byte offset and length, and getRecordLength and readRecord build on it.
 */
#include "VFile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

VFile::VFile(QObject *parent)
    : BinaryFile(parent)
{ }

VFile::~VFile()
{
    m_IndexFile.close();
    close();
}

bool VFile::openFile(const QString &path)
{
    close();
    m_IndexFile.close();
    setFileName(path);
    if (!open(QIODevice::ReadOnly))
        return false;
    QString indexPath = path;
    if (!indexPath.isEmpty()) {
        const QChar last = indexPath.back();
        // Only the last character changes: roads.shp gives roads.shx.
        indexPath[indexPath.size() - 1] = QLatin1Char('x');
        // A set named in capitals throughout (NAME.SHP, NAME.SHX) opens too.
        if (last.isUpper() && !QFile::exists(indexPath))
            indexPath[indexPath.size() - 1] = QLatin1Char('X');
    }
    m_IndexFile.setFileName(indexPath);
    if (!m_IndexFile.open(QIODevice::ReadOnly)) {
        close();
        return false;
    }
    if (!readHeader()) {
        close();
        return false;
    }
    return true;
}

int VFile::getFileType(BinaryFile &file)
{
    const qint64 position = file.pos();
    file.seek(0);
    const QByteArray header = file.read(100);
    file.seek(position);
    if (header.size() < 100)
        return -1;
    // Code 9994 stored as bytes 00 00 27 0A is out of range when read little-endian and in range
    // when read big-endian, giving 1.
    const qint32 stored = qFromLittleEndian<qint32>(header.constData());
    if (stored >= 9991 && stored <= 9994)
        return 0;
    const qint32 swapped = qFromBigEndian<qint32>(header.constData());
    if (swapped >= 9991 && swapped <= 9994)
        return 1;
    return -1;
}

qint32 VFile::readOrdered(BinaryFile &file) const
{
    char bytes[4];
    if (file.read(bytes, 4) != 4)
        return 0;
    return m_ByteOrder == 1 ? qFromBigEndian<qint32>(bytes) : qFromLittleEndian<qint32>(bytes);
}

bool VFile::readHeader()
{
    m_ByteOrder = getFileType(*this);
    if (m_ByteOrder < 0)
        return false;
    seek(0);
    m_FileCode = readOrdered(*this);
    m_Unused1 = readOrdered(*this);
    m_FixedLength = readOrdered(*this);
    m_Unused3 = readOrdered(*this);
    // Bytes 16 to 19 are skipped; the two integers after them end at byte 28, and the 72 bytes of
    // m_Header complete the 100.
    seek(20);
    m_Unused5 = readOrdered(*this);
    m_FileLength = readOrdered(*this);
    m_Header = read(72);
    m_Header.append(QByteArray(72 - m_Header.size(), '\0'));
    return true;
}

bool VFile::readIndexRecord(int index, IndexRecord &record)
{
    // Cleared first, so a failed call leaves 0 and 0; getRecordLength relies on that to return 0.
    record = IndexRecord();
    char bytes[8];
    // Entry 2 is at 100 + 8 * 2 = byte 116; a stored offset of 50 words means byte 100.
    if (index < 0 || m_IndexFile.readAt(100 + 8 * qint64(index), bytes, 8) != 8)
        return false;
    // Offsets and lengths are in 16-bit words; beyond 2 GiB they do not fit, and no record is read there.
    const qint64 offset = 2 * qint64(ordered(bytes));
    const qint64 length = 2 * qint64(ordered(bytes + 4));
    if (offset <= 0 || offset > std::numeric_limits<qint32>::max() || length < 0
        || length > std::numeric_limits<qint32>::max())
        return false;
    record.offset = qint32(offset);
    record.length = qint32(length);
    return true;
}

int VFile::getRecordLength(int index)
{
    if (!isOpen())
        return -1;
    if (index < 0)
        return 0;
    // A fixed length, in 16-bit words, replaces the index lookup; the limit keeps the doubling
    // within qint32.
    if (m_FixedLength > 0 && m_FixedLength <= std::numeric_limits<qint32>::max() / 2)
        return m_FixedLength * 2;
    IndexRecord record;
    readIndexRecord(index, record);
    return record.length;
}

bool VFile::readRecord(int index, QByteArray &bytes)
{
    IndexRecord record;
    char header[8];
    if (!readIndexRecord(index, record) || readAt(record.offset, header, 8) != 8)
        return false;
    const qint32 number = ordered(header);
    const qint64 length = 2 * qint64(ordered(header + 4));
    // The record must carry its own 1-based number, so index 0 expects 1; the length comes from
    // the record header, not the index.
    return number == index + 1 && readContent(qint64(record.offset) + 8, length, bytes);
}

bool VFile::readContent(qint64 offset, qint64 length, QByteArray &bytes)
{
    // Never allocate for more than the file holds.
    if (length < 0 || length > std::numeric_limits<int>::max()
        || (length > 65536 && offset + length > size()))
        return false;
    // Up to 65536 bytes are allocated without the size check, and a short read then returns false
    // with bytes already resized.
    bytes.resize(int(length));
    return readAt(offset, bytes.data(), length) == length;
}

qint32 VFile::ordered(const char *bytes) const
{
    return m_ByteOrder == 1 ? qFromBigEndian<qint32>(bytes) : qFromLittleEndian<qint32>(bytes);
}

void VFile::reverse(void *address, int n)
{
    auto *bytes = static_cast<char *>(address);
    std::reverse(bytes, bytes + n);
}

void VFile::memrcpy(void *destination, const void *source, int n)
{
    auto *to = static_cast<char *>(destination);
    const auto *from = static_cast<const char *>(source);
    // Source and destination must not overlap, or bytes would be overwritten before they are read.
    for (int i = 0; i < n; ++i)
        to[i] = from[n - 1 - i];
}

void VFile::reverseItems(void *address, int itemSize, int count)
{
    auto *bytes = static_cast<char *>(address);
    // With itemSize 2 and count 2, bytes 1 2 3 4 become 2 1 4 3.
    for (int i = 0; i < count; ++i)
        reverse(bytes + i * itemSize, itemSize);
}
