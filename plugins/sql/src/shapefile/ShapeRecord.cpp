#include "ShapeRecord.h"

#include "Shapefile.h"
#include "SqlLogging.h"

ShapeRecord::ShapeRecord(Shapefile &shapefile)
    : m_Shapefile(shapefile)
{ }

bool ShapeRecord::read(int index)
{
    m_Index = -1;
    m_Shape.clear();
    VFile &file = m_Shapefile.m_File;
    const int length = m_Shapefile.seekShape(index);
    if (length < 0)
        return false;
    const qint64 start = file.pos();
    m_RecordNumber = file.readOrdered(file);
    m_ContentLength = qint32(qBound<qint64>(-1, 2 * qint64(file.readOrdered(file)), 0x7fffffff));
    if (length != m_ContentLength) {
        qCDebug(SQL_SHAPEFILE) << "bool ShapeRecord::read(int)"
                               << "Content length error";
        return false;
    }
    m_Index = index;
    // Never allocate for more than the file holds.
    const QByteArray content = start + 8 + length <= file.size() ? file.read(length) : QByteArray();
    if (content.size() < length || (length > 0 && content.isEmpty())) {
        qCDebug(SQL_SHAPEFILE) << "bool ShapeRecord::read(int)"
                               << "Content read error";
        m_Index = -1;
        return false;
    }
    m_Shape.setData(content);
    return true;
}
