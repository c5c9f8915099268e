/*
 * Reads, holds and writes a list of line strings by value. Reading takes the outer header and a
 * count, then lets each line read its own header and vertices from the same moving position.
 */
#include "ST_MultiLineString.h"

#include "ST_GeometryFactory.h"

ST_MultiLineString::ST_MultiLineString(int srid)
    : ST_Geometry(ST_Geometry::ST_MultiLineString, srid)
{ }

ST_MultiLineString::ST_MultiLineString(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_MultiLineString(srid)
{
    setBinary(format, data, length);
}

ST_LineString ST_MultiLineString::lineString(int index) const
{
    if (index < 0 || index >= m_LineStrings.size())
        return ST_LineString(m_srid);
    return m_LineStrings.at(index);
}

ST_GeometryPointer ST_MultiLineString::geometryN(int index) const
{
    if (index < 0 || index >= m_LineStrings.size())
        return ST_GeometryPointer();
    return ST_GeometryFactory::create(m_LineStrings.at(index).toBinary(GeoPackage));
}

QString ST_MultiLineString::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    text += QLatin1String("MULTILINESTRING(");
    for (int i = 0; i < m_LineStrings.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // Takes only the vertex text, so members carry neither the LINESTRING word nor an SRID
        // prefix of their own.
        text += m_LineStrings.at(i).m_PointList.toWktString();
    }
    return text + QLatin1Char(')');
}

void ST_MultiLineString::clear()
{
    m_LineStrings.clear();
}

bool ST_MultiLineString::setWkb(const char *&data, int &length)
{
    if (getWkbHeader(data, length) < 0)
        return false;
    // Nine bytes are a 5-byte header and a 4-byte count. With 20 bytes left at most 2 members
    // pass, which also bounds the memory reserved below.
    qint32 count = 0;
    // A line member takes a header and a vertex count at least.
    if (!readInt32(data, length, count) || count < 0 || count > length / 9)
        return false;
    m_LineStrings.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        // Starts with the SRID as it stands after the outer header. setBinary moves both `data`
        // and `length`, so the next line begins where this one ended.
        ST_LineString line(m_srid);
        if (!line.setBinary(WKB, data, length))
            return false;
        m_LineStrings.append(line);
    }
    return true;
}
