/*
 * Keeps a line's vertices in a point list and leaves reading and text of the coordinates to it.
 * This class adds the WKB header, the SRID and access to single vertices, which all goes through
 * one bounds-checked helper.
 */
#include "ST_LineString.h"

ST_LineString::ST_LineString(int srid)
    : ST_Curve(ST_Geometry::ST_LineString, srid)
{ }

ST_LineString::ST_LineString(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_LineString(srid)
{
    setBinary(format, data, length);
}

ST_Point ST_LineString::pointN(int index) const
{
    return vertex(index, -1);
}

ST_Point ST_LineString::startPoint() const
{
    return vertex(0, m_srid);
}

ST_Point ST_LineString::endPoint() const
{
    // For a line without vertices the index is -1, which vertex answers with an empty point.
    return vertex(m_PointList.size() - 1, m_srid);
}

ST_Point ST_LineString::vertex(int index, int srid) const
{
    const ST_PointList &list = m_PointList;
    if (index < 0 || index >= list.m_Points.size())
        return ST_Point(srid);
    // A Z or M value is NaN when the list has no such values or holds fewer of them than points.
    const double z = list.m_HasZ ? list.m_ZValues.value(index, NaN) : NaN;
    const double m = list.m_HasM ? list.m_MValues.value(index, NaN) : NaN;
    return ST_Point(list.m_Points.at(index), z, m, srid);
}

QString ST_LineString::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    return text + QLatin1String("LINESTRING") + m_PointList.toWktString();
}

void ST_LineString::clear()
{
    m_PointList.clear();
}

bool ST_LineString::setWkb(const char *&data, int &length)
{
    // Must come first: it sets the Z and M flags, which tell the point list how many doubles each
    // vertex takes.
    const int byteOrder = getWkbHeader(data, length);
    if (byteOrder < 0)
        return false;
    return m_PointList.setWkb(data, length, ByteOrder(byteOrder), m_hasZ, m_hasM);
}
