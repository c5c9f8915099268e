#pragma once

#include "ST_Point.h"

#include <QVector>

// A multipoint: points with their own headers in WKB.
class ST_MultiPoint : public ST_Geometry
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_Point = ::ST_Point;

    explicit ST_MultiPoint(int srid = -1);
    ST_MultiPoint(BinaryFormat format, const char *&data, int &length, int srid = -1);

    ST_GeometryPointer geometryN(int index) const override;
    int numGeometries() const override { return m_Points.size(); }
    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    bool setWkb(const char *&data, int &length) override;

    QVector<ST_Point> m_Points;
};

Q_DECLARE_METATYPE(ST_MultiPoint)
