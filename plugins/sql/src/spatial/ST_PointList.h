#pragma once

#include "ST_Geometry.h"

#include <QJSValue>
#include <QPointF>
#include <QVector>

// The vertices of a line string or ring. Z and M values are kept only while their flag is set,
// which no reader or builder does yet: in practice a list holds x and y.
class ST_PointList
{
public:
    static constexpr double NaN = ST_Geometry::NaN;

    void add(const QPointF &point, double z = NaN, double m = NaN);
    // Empties the vertices; the flags stay.
    void clear();
    int size() const { return m_Points.size(); }

    QString toWktString() const;
    // A script array of QGeoCoordinate values, made in ST_Geometry::engine(); undefined without one.
    QJSValue path() const;

    // Reads a vertex count and the vertices: x and y, then Z and M values when the geometry's code
    // announces them, which are skipped. False when the bytes end early or the count is impossible.
    bool setWkb(const char *&data, int &length, ST_Geometry::ByteOrder byteOrder, bool hasZ = false,
        bool hasM = false);

    QVector<QPointF> m_Points;
    QVector<double> m_ZValues;
    QVector<double> m_MValues;
    bool m_HasZ = false;
    bool m_HasM = false;
};
