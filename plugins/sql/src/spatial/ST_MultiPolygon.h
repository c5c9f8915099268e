#pragma once

#include "ST_Polygon.h"

#include <QList>

// A multipolygon: polygons with their own headers in WKB.
class ST_MultiPolygon : public ST_Geometry
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_Polygon = ::ST_Polygon;

    explicit ST_MultiPolygon(int srid = -1);
    ST_MultiPolygon(BinaryFormat format, const char *&data, int &length, int srid = -1);

    // A copy of the member at a 0-based index; an empty polygon with this SRID for one out of range.
    Q_INVOKABLE ST_Polygon polygon(int index) const;

    ST_GeometryPointer geometryN(int index) const override;
    int numGeometries() const override { return m_Polygons.size(); }
    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    bool setWkb(const char *&data, int &length) override;

    QList<ST_Polygon> m_Polygons;
};

Q_DECLARE_METATYPE(ST_MultiPolygon)
