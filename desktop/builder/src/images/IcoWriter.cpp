/*
 * Joins several pictures into one ICO file held in memory. addImage encodes a picture with Qt,
 * checks the result and keeps its directory fields and image bytes; data then writes a common
 * header, all directory entries and all images, in the order they were added.
 */
#include "IcoWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace {

constexpr int kFileHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;

quint16 readUInt16(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

quint32 readUInt32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

void appendUInt16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    data.append(bytes, 2);
}

void appendUInt32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    data.append(bytes, 4);
}

} // namespace

bool IcoWriter::addImage(const QImage &image)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        return false;

    // One image: the file header, its directory entry and its data.
    if (file.size() < kFileHeaderSize + kDirectoryEntrySize || readUInt16(file, 4) != 1)
        return false;
    const quint32 length = readUInt32(file, kFileHeaderSize + 8);
    const quint32 offset = readUInt32(file, kFileHeaderSize + 12);
    // Comparing the length with what remains after the offset avoids a sum that could wrap around
    // in 32 bits.
    if (offset > static_cast<quint32>(file.size()) || length > static_cast<quint32>(file.size()) - offset)
        return false;

    // The other 8 bytes of the entry, length and offset, are dropped because data() works them out
    // anew.
    m_entries.append(
        { file.mid(kFileHeaderSize, 8), file.mid(static_cast<int>(offset), static_cast<int>(length)) });
    return true;
}

QByteArray IcoWriter::data() const
{
    QByteArray data;
    appendUInt16(data, 0); // reserved
    appendUInt16(data, 1); // icon
    appendUInt16(data, static_cast<quint16>(m_entries.size()));

    // Images start after the whole directory: with two entries that is 6 + 2 * 16 = 38, and a
    // first image of 1000 bytes puts the second at 1038.
    quint32 offset = kFileHeaderSize + kDirectoryEntrySize * static_cast<quint32>(m_entries.size());
    for (const Entry &entry : m_entries) {
        data.append(entry.header);
        appendUInt32(data, static_cast<quint32>(entry.image.size()));
        appendUInt32(data, offset);
        offset += static_cast<quint32>(entry.image.size());
    }
    for (const Entry &entry : m_entries)
        data.append(entry.image);
    return data;
}
