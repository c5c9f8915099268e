/*
 * Loads a record by finding its offset and length in the index, checking them against the record's
 * own header and handing the content to the shape for decoding.
 */
#include "ShapeRecord.h"

#include "Shapefile.h"
#include "SqlLogging.h"

ShapeRecord::ShapeRecord(Shapefile &shapefile)
    : m_Shapefile(shapefile)
{ }

bool ShapeRecord::read(int index)
{
    // Cleared first and set again only after the content is read, so -1 marks a failed read.
    m_Index = -1;
    m_Shape.clear();
    VFile &file = m_Shapefile.m_File;
    VFile::IndexRecord entry;
    char header[8];
    if (!file.readIndexRecord(index, entry) || file.readAt(entry.offset, header, 8) != 8)
        return false;
    const int length = entry.length;
    m_RecordNumber = file.ordered(header);
    // The header counts 16-bit words: 50 means 100 bytes. Doubling in 64 bits and clamping avoids
    // overflow.
    m_ContentLength = qint32(qBound<qint64>(-1, 2 * qint64(file.ordered(header + 4)), 0x7fffffff));
    if (length != m_ContentLength) {
        qCDebug(SQL_SHAPEFILE) << "bool ShapeRecord::read(int)"
                               << "Content length error";
        return false;
    }
    QByteArray content;
    if (!file.readContent(qint64(entry.offset) + 8, length, content)) {
        qCDebug(SQL_SHAPEFILE) << "bool ShapeRecord::read(int)"
                               << "Content read error";
        return false;
    }
    m_Index = index;
    m_Shape.setData(content);
    return true;
}
