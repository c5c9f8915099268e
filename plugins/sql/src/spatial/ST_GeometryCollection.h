#pragma once

#include "ST_Geometry.h"

#include <QVector>

// A collection of geometries of any kind, shared with whoever else holds the same pointers.
class ST_GeometryCollection : public ST_Geometry
{
    Q_GADGET

public:
    explicit ST_GeometryCollection(int srid = -1);
    ST_GeometryCollection(BinaryFormat format, const char *&data, int &length, int srid = -1);

    // The stored member at a 0-based index, shared; null for an index out of range.
    ST_GeometryPointer geometryN(int index) const override;
    // The largest dimension of the members; -1 when empty.
    int dimension() const override;
    int numGeometries() const override { return m_Geometries.size(); }
    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    // Members of an unsupported kind are kept as invalid values.
    bool setWkb(const char *&data, int &length) override;

    QVector<ST_GeometryPointer> m_Geometries;
};

Q_DECLARE_METATYPE(ST_GeometryCollection)
