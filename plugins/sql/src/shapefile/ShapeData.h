#pragma once

#include "ST_Geometry.h"
#include "Shape.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

// The content of one shapefile record, decoded where it lies: every count, part start and block is
// checked against the bytes before it is read. Written out as a GeoPackage geometry blob or as the
// spatial SQL's geometry values.
class ShapeData
{
public:
    ShapeData() = default;
    explicit ShapeData(const QByteArray &bytes);

    // Empty bytes leave an empty (Null) shape.
    void setData(const QByteArray &bytes);
    void clear();

    // False when the record's counts, part starts or blocks reach past its bytes: it has no geometry.
    bool isValid() const { return m_Valid; }
    Shape::ShapeType shapeType() const { return m_ShapeType; }
    Shape::ShapeType pointType() const { return m_PointType; }
    int pointCount() const { return m_PointCount; }
    int partCount() const { return m_PartCount; }
    bool hasMeasures() const { return m_M >= 0; }

    int partStart(int part) const;
    int partPointsCount(int part) const;
    ShapePoint point(int index) const;
    ShapePoint point(int part, int index) const;
    ShapeRect extent() const;

    // Polygons, as SpatiaLite and GDAL read them: clockwise rings are outer rings, the other rings holes
    // of the smallest outer ring that contains them (or outer rings themselves when none does).
    // Each polygon lists its parts, the outer ring first.
    QVector<QVector<int>> polygons() const;

    ST_Geometry::ST_Type geometryType() const;
    int wkbType() const;
    int wkbBaseType() const;
    int dimension() const { return Shape::dimension(m_ShapeType); }

    // Null bytes for a record that does not decode.
    QByteArray toBinary(int srid) const;
    ST_GeometryPointer toGeometry(int srid) const;
    QVariant toGeometryVariant(int srid) const;

private:
    void decode();
    double number(int offset) const;
    qint32 integer(int offset) const;
    double x(int index) const { return number(m_Points + 16 * index); }
    double y(int index) const { return number(m_Points + 16 * index + 8); }
    double z(int index) const;
    double m(int index) const;
    double signedArea(int part) const;
    bool ringContains(int part, double px, double py) const;
    int zmOffsets() const;

    void writePoint(QByteArray &out, int index) const;
    void writeRing(QByteArray &out, int part) const;
    void writePolygon(QByteArray &out, const QVector<int> &rings) const;

    QByteArray m_Data;
    Shape::ShapeType m_ShapeType = Shape::Null;
    Shape::ShapeType m_PointType = Shape::Point;
    int m_PointCount = 0;
    int m_PartCount = 0;
    bool m_Valid = true;
    // Offsets of the blocks in m_Data; -1 when the record has no such block.
    int m_Parts = -1;
    int m_Box = -1;
    int m_Points = -1;
    int m_ZRange = -1;
    int m_Z = -1;
    int m_MRange = -1;
    int m_M = -1;
};
