/*
 * Turns a WKB multipoint into a vector of points and hands the points out as text or as single
 * geometries. setWkb reads the outer header and the count, then each point reads itself from the
 * same data and length, which pass by reference from member to member.
 */
#include "ST_MultiPoint.h"

#include "ST_GeometryFactory.h"

ST_MultiPoint::ST_MultiPoint(int srid)
    : ST_Geometry(ST_Geometry::ST_MultiPoint, srid)
{ }

ST_MultiPoint::ST_MultiPoint(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_MultiPoint(srid)
{
    setBinary(format, data, length);
}

ST_GeometryPointer ST_MultiPoint::geometryN(int index) const
{
    if (index < 0 || index >= m_Points.size())
        return ST_GeometryPointer();
    // The member travels as GeoPackage bytes, so the result is a geometry of its own and a change
    // to it leaves m_Points alone.
    return ST_GeometryFactory::create(m_Points.at(index).toBinary(GeoPackage));
}

QString ST_MultiPoint::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    text += QLatin1String("MULTIPOINT(");
    for (int i = 0; i < m_Points.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += m_Points.at(i).toWktString();
    }
    return text + QLatin1Char(')');
}

void ST_MultiPoint::clear()
{
    m_Points.clear();
}

bool ST_MultiPoint::setWkb(const char *&data, int &length)
{
    if (getWkbHeader(data, length) < 0)
        return false;
    // The smallest member is 1 + 4 + 16 = 21 bytes: with 50 bytes left, 50 / 21 is 2 and a count
    // of 3 fails before any memory is reserved.
    qint32 count = 0;
    // A point member takes a header and two doubles at least.
    if (!readInt32(data, length, count) || count < 0 || count > length / 21)
        return false;
    m_Points.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ST_Point point(m_srid);
        if (!point.setBinary(WKB, data, length))
            return false;
        m_Points.append(point);
    }
    return true;
}
