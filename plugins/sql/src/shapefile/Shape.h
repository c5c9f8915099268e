#pragma once

#include <QtGlobal>

class BinaryFile;

// The shape types of the shapefile record encoding and what each one carries.
class Shape
{
public:
    using ShapeType = qint32;
    enum : qint32 {
        Unknown = -1,
        Null = 0,
        Point = 1,
        Polyline = 3,
        Polygon = 5,
        MultiPoint = 8,
        PointZ = 11,
        PolylineZ = 13,
        PolygonZ = 15,
        MultiPointZ = 18,
        PointM = 21,
        PolylineM = 23,
        PolygonM = 25,
        MultiPointM = 28,
        MultiPatch = 31
    };

    explicit Shape(ShapeType type = Null)
        : m_Type(type)
    { }
    virtual ~Shape();

    static const char *shapeTypeName(ShapeType type);
    static bool isValidShapeType(ShapeType type);
    static bool isPoint(ShapeType type);
    static bool isPoly(ShapeType type);
    static bool isPolyline(ShapeType type);
    static bool isPolygon(ShapeType type);
    static bool isMultiPoint(ShapeType type);
    static bool hasZ(ShapeType type);
    static bool hasM(ShapeType type);
    static bool hasZM(ShapeType type) { return hasZ(type); }
    static int dimension(ShapeType type);
    static ShapeType pointType(ShapeType type);

    ShapeType m_Type;
};

class ShapePoint : public Shape
{
public:
    explicit ShapePoint(ShapeType type = Point)
        : Shape(type)
    { }
    ShapePoint(double x, double y)
        : Shape(Point)
        , x(x)
        , y(y)
    { }
    ShapePoint(double x, double y, double z, double m)
        : Shape(PointZ)
        , x(x)
        , y(y)
        , z(z)
        , m(m)
    { }
    ~ShapePoint() override;

    double x = 0;
    double y = 0;
    double z = 0;
    double m = 0;
};

class ShapeRect
{
public:
    explicit ShapeRect(Shape::ShapeType type = Shape::Point)
        : m_Type(type)
    { }
    ShapeRect(double xmin, double ymin, double xmax, double ymax)
        : xmin(xmin)
        , ymin(ymin)
        , xmax(xmax)
        , ymax(ymax)
    { }

    // Eight doubles from the file as stored; a value that cannot be read is 0.
    void readZM(BinaryFile &file);
    // Four doubles (xmin to ymax), or all eight, from little-endian memory.
    void read(const char *data);
    void readZM(const char *data);

    // Closed intervals: touching rectangles intersect; a NaN makes the test false.
    bool intersects2D(const ShapeRect &other) const;
    bool intersects(const ShapeRect &other) const;

    Shape::ShapeType m_Type = Shape::Point;
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
    double zmin = 0;
    double zmax = 0;
    double mmin = 0;
    double mmax = 0;
};
