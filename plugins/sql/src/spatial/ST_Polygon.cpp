/*
 * Keeps a polygon as a vector of line strings in which the place gives the role: the first ring is
 * the exterior, the rest are interior. setWkb fills the vector in the order of the bytes, and the
 * ring accessors and texts rely on that order.
 */
#include "ST_Polygon.h"

#include <QtEndian>

ST_Polygon::ST_Polygon(int srid)
    : ST_Surface(ST_Geometry::ST_Polygon, srid)
{ }

ST_Polygon::ST_Polygon(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_Polygon(srid)
{
    setBinary(format, data, length);
}

ST_LineString ST_Polygon::exteriorRing() const
{
    return m_Rings.isEmpty() ? ST_LineString(m_srid) : m_Rings.first();
}

int ST_Polygon::numInteriorRing() const
{
    // The exterior ring does not count: 3 rings give 2, and an empty polygon gives 0 rather than
    // -1.
    return qMax(0, m_Rings.size() - 1);
}

ST_LineString ST_Polygon::interiorRingN(int index) const
{
    if (index < 0 || index >= numInteriorRing())
        return ST_LineString(m_srid);
    // Index 0 is the second entry, since the exterior ring sits in front.
    return m_Rings.at(index + 1);
}

QString ST_Polygon::ringsText() const
{
    QString text;
    for (int i = 0; i < m_Rings.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += m_Rings.at(i).m_PointList.toWktString();
    }
    return text;
}

QString ST_Polygon::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    return text + QLatin1String("POLYGON(") + ringsText() + QLatin1Char(')');
}

void ST_Polygon::clear()
{
    m_Rings.clear();
}

bool ST_Polygon::setWkb(const char *&data, int &length)
{
    const int byteOrder = getWkbHeader(data, length);
    if (byteOrder < 0)
        return false;
    // With 10 bytes left at most 10 / 4 = 2 rings can follow, so a count of 3 is refused.
    qint32 count = 0;
    // Every ring holds at least its vertex count.
    if (!readInt32(data, length, count) || count < 0 || count > length / 4)
        return false;
    m_Rings.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ST_LineString ring(m_srid);
        // A ring in WKB has no header of its own, so the vertices are read straight into its list
        // with the byte order and the Z and M flags of the polygon.
        if (!ring.m_PointList.setWkb(data, length, ByteOrder(byteOrder), m_hasZ, m_hasM))
            return false;
        m_Rings.append(ring);
    }
    return true;
}
