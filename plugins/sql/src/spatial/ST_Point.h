#pragma once

#include "ST_Geometry.h"

#include <QGeoCoordinate>
#include <QPointF>

// A point; NaN marks an absent coordinate, and a point whose x or y is NaN is empty.
class ST_Point : public ST_Geometry
{
    Q_GADGET
    // Writing a coordinate leaves the Z and M flags as they are.
    Q_PROPERTY(double x READ x WRITE setX)
    Q_PROPERTY(double y READ y WRITE setY)
    Q_PROPERTY(double z READ z WRITE setZ)
    Q_PROPERTY(double m READ m WRITE setM)
    // Geographic WGS 84; writing sets the SRID to 4326.
    Q_PROPERTY(QGeoCoordinate coordinate READ coordinate WRITE setCoordinate)

public:
    explicit ST_Point(double x = NaN, double y = NaN, double z = NaN, double m = NaN, int srid = -1);
    // An empty point.
    explicit ST_Point(int srid);
    explicit ST_Point(const QPointF &point, double z = NaN, double m = NaN, int srid = -1);
    explicit ST_Point(const QGeoCoordinate &coordinate);
    // A point text such as "POINT(1 2)"; empty when it does not parse.
    explicit ST_Point(const QString &text, int srid = -1);
    ST_Point(BinaryFormat format, const char *&data, int &length, int srid = -1);

    void set(double x, double y, double z = NaN, double m = NaN);
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void setZ(double z) { m_z = z; }
    void setM(double m) { m_m = m; }

    // Through the projection of the SRID unless it is 4326, 0 or below.
    QGeoCoordinate coordinate() const;
    void setCoordinate(const QGeoCoordinate &coordinate);

    bool parse(const QString &text);
    QString toWktString() const;

    QString toString(StringFormat format = WKT) const override;
    bool isValid() const override;
    void clear() override;
    using ST_Geometry::azimuth;
    using ST_Geometry::distance;
    double distance(const ST_Geometry &other) const override;
    double azimuth(const ST_Geometry &other) const override;
    bool setWkb(const char *&data, int &length) override;
    QByteArray toBinary(BinaryFormat format) const override;
    double x() const override { return m_x; }
    double y() const override { return m_y; }
    double z() const override { return m_z; }
    double m() const override { return m_m; }
    double xMin() const override { return m_x; }
    double yMin() const override { return m_y; }
    double zMin() const override { return m_z; }
    double mMin() const override { return m_m; }
    double xMax() const override { return m_x; }
    double yMax() const override { return m_y; }
    double zMax() const override { return m_z; }
    double mMax() const override { return m_m; }

    using ST_Geometry::transform;
    using ST_Geometry::transformGeometry;
    // A failed projection gives an invalid variant or a null pointer.
    QVariant transform(const ST_Projection &source, const ST_Projection &target) const override;
    ST_GeometryPointer transformGeometry(
        const ST_Projection &source, const ST_Projection &target) const override;
    // Projects `point` in place; on success it takes the target's SRID. PROJ's status.
    static int transformGeometry(const ST_Projection &source, const ST_Projection &target, ST_Point &point);

private:
    double m_x;
    double m_y;
    double m_z;
    double m_m;
};

Q_DECLARE_METATYPE(ST_Point)
