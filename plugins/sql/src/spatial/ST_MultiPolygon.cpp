/*
 * Turns a WKB multipolygon into a list of polygons and hands them out as copies, as geometries or
 * as text. setWkb reads the outer header and the count, then each polygon takes its own header and
 * rings from the same data and length.
 */
#include "ST_MultiPolygon.h"

#include "ST_GeometryFactory.h"

ST_MultiPolygon::ST_MultiPolygon(int srid)
    : ST_Geometry(ST_Geometry::ST_MultiPolygon, srid)
{ }

ST_MultiPolygon::ST_MultiPolygon(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_MultiPolygon(srid)
{
    setBinary(format, data, length);
}

ST_Polygon ST_MultiPolygon::polygon(int index) const
{
    if (index < 0 || index >= m_Polygons.size())
        return ST_Polygon(m_srid);
    return m_Polygons.at(index);
}

ST_GeometryPointer ST_MultiPolygon::geometryN(int index) const
{
    // A bad index gives a null pointer here, while polygon() gives an empty polygon for it.
    if (index < 0 || index >= m_Polygons.size())
        return ST_GeometryPointer();
    return ST_GeometryFactory::create(m_Polygons.at(index).toBinary(GeoPackage));
}

QString ST_MultiPolygon::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    text += QLatin1String("MULTIPOLYGON(");
    for (int i = 0; i < m_Polygons.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // ringsText has no brackets around the whole polygon, so they are added here; a single
        // polygon with one ring opens with three: "MULTIPOLYGON(((".
        text += QLatin1Char('(') + m_Polygons.at(i).ringsText() + QLatin1Char(')');
    }
    return text + QLatin1Char(')');
}

void ST_MultiPolygon::clear()
{
    m_Polygons.clear();
}

bool ST_MultiPolygon::setWkb(const char *&data, int &length)
{
    if (getWkbHeader(data, length) < 0)
        return false;
    // The smallest member is 1 + 4 + 4 = 9 bytes: with 20 bytes left a count of 3 is refused, as
    // 20 / 9 is 2.
    qint32 count = 0;
    // A polygon member takes a header and a ring count at least.
    if (!readInt32(data, length, count) || count < 0 || count > length / 9)
        return false;
    m_Polygons.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ST_Polygon polygon(m_srid);
        if (!polygon.setBinary(WKB, data, length))
            return false;
        m_Polygons.append(polygon);
    }
    return true;
}
