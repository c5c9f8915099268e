/*
 * Stores the vertices of a line or ring and turns them into WKT or a script array. Vertices come
 * in through add(), which setWkb calls for each one it reads; x and y share a QPointF, while Z and
 * M have separate vectors that run beside it. Those vectors grow only while their flags are set,
 * so a flag has to be set before the first vertex for the indexes to match.
 */
#include "ST_PointList.h"

#include "SqlLogging.h"

#include <QDebug>
#include <QGeoCoordinate>
#include <QQmlEngine>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

double readDouble(const char *data)
{
    // The bytes may start at any address, so the bits are assembled as an integer and copied into
    // the double rather than read through a cast pointer.
    const quint64 bits = qFromLittleEndian<quint64>(data);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void ST_PointList::add(const QPointF &point, double z, double m)
{
    m_Points.append(point);
    if (m_HasZ)
        m_ZValues.append(z);
    if (m_HasM)
        m_MValues.append(m);
}

void ST_PointList::clear()
{
    m_Points.clear();
    m_ZValues.clear();
    m_MValues.clear();
}

QString ST_PointList::toWktString() const
{
    QString text(QLatin1Char('('));
    for (int i = 0; i < m_Points.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        const QPointF &point = m_Points.at(i);
        text += QString::number(point.x(), 'f', 6) + QLatin1Char(' ') + QString::number(point.y(), 'f', 6);
    }
    return text + QLatin1Char(')');
}

QJSValue ST_PointList::path() const
{
    QQmlEngine *engine = ST_Geometry::engine();
    if (!engine)
        return QJSValue();
    QJSValue array = engine->newArray(uint(m_Points.size()));
    for (int i = 0; i < m_Points.size(); ++i) {
        const QPointF &point = m_Points.at(i);
        // value() falls back to NaN when the Z vector is shorter than the list of points.
        const double z = m_HasZ ? m_ZValues.value(i, NaN) : NaN;
        const QGeoCoordinate coordinate = std::isfinite(z) ? QGeoCoordinate(point.y(), point.x(), z)
                                                           : QGeoCoordinate(point.y(), point.x());
        // An invalid coordinate is logged but still stored below, so that index i in script stays
        // vertex i.
        if (!coordinate.isValid()) {
            qCDebug(SQL_ST) << Q_FUNC_INFO << "Invalid Coord" << i << QString::number(point.x(), 'g', 18)
                            << QString::number(point.y(), 'g', 18) << QString::number(z, 'g', 18);
        }
        array.setProperty(quint32(i), engine->toScriptValue(coordinate));
    }
    return array;
}

bool ST_PointList::setWkb(const char *&data, int &length, ST_Geometry::ByteOrder, bool hasZ, bool hasM)
{
    clear();
    if (length < 4)
        return false;
    const qint32 count = qFromLittleEndian<qint32>(data);
    const int vertexSize = 16 + (hasZ ? 8 : 0) + (hasM ? 8 : 0);
    // Dividing avoids the overflow that count * vertexSize could have: 44 bytes without Z or M
    // leave 40 / 16 = 2 vertices, and a count of 3 is refused.
    if (count < 0 || count > (length - 4) / vertexSize)
        return false;
    data += 4;
    length -= 4;
    m_Points.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        add(QPointF(readDouble(data), readDouble(data + 8)));
        data += vertexSize;
        length -= vertexSize;
    }
    return true;
}
