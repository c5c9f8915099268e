/*
 * Classifies shape type codes and reads and compares bounding boxes. The predicates build on one
 * another, so a code added to isPolyline, hasZ or a sibling also changes isPoly, hasM, dimension
 * and pointType. The ShapeRect readers fill the box from a file or from memory, and the memory
 * readers expect the caller to have checked that 32 or 64 bytes are there.
 */
#include "Shape.h"

#include "BinaryFile.h"

#include <QtEndian>

#include <cstring>

namespace {

double shapeDouble(const char *data)
{
    // The bits are put in host order as an integer first and then copied, which works on unaligned
    // data and on either byte order.
    const quint64 bits = qFromLittleEndian<quint64>(data);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

Shape::~Shape() = default;

ShapePoint::~ShapePoint() = default;

const char *Shape::shapeTypeName(ShapeType type)
{
    switch (type) {
    case Null:
        return "Null";
    case Point:
        return "Point";
    case Polyline:
        return "Polyline";
    case Polygon:
        return "Polygon";
    case MultiPoint:
        return "MultiPoint";
    case PointZ:
        return "PointZ";
    case PolylineZ:
        return "PolylineZ";
    case PolygonZ:
        return "PolygonZ";
    case MultiPointZ:
        return "MultiPointZ";
    case PointM:
        return "PointM";
    case PolylineM:
        return "PolylineM";
    case PolygonM:
        return "PolygonM";
    case MultiPointM:
        return "MultiPointM";
    case MultiPatch:
        return "MultiPatch";
    default:
        return "Unknown";
    }
}

bool Shape::isValidShapeType(ShapeType type)
{
    // A number without a case, such as 2, gets the name "Unknown" and is rejected here; MultiPatch
    // has a name and passes.
    return type != Null && type != Unknown && qstrcmp(shapeTypeName(type), "Unknown") != 0;
}

bool Shape::isPoint(ShapeType type)
{
    return type == Point || type == PointZ || type == PointM;
}

bool Shape::isPoly(ShapeType type)
{
    return isPolyline(type) || isPolygon(type);
}

bool Shape::isPolyline(ShapeType type)
{
    return type == Polyline || type == PolylineZ || type == PolylineM;
}

bool Shape::isPolygon(ShapeType type)
{
    return type == Polygon || type == PolygonZ || type == PolygonM;
}

bool Shape::isMultiPoint(ShapeType type)
{
    return type == MultiPoint || type == MultiPointZ || type == MultiPointM;
}

bool Shape::hasZ(ShapeType type)
{
    return type == PointZ || type == PolylineZ || type == PolygonZ || type == MultiPointZ;
}

bool Shape::hasM(ShapeType type)
{
    // Z types count as measured too, since their records may carry measures after the heights.
    return hasZ(type) || type == PointM || type == PolylineM || type == PolygonM || type == MultiPointM;
}

int Shape::dimension(ShapeType type)
{
    if (isPoint(type) || isMultiPoint(type))
        return 0;
    if (isPolyline(type))
        return 1;
    if (isPolygon(type))
        return 2;
    return -1;
}

Shape::ShapeType Shape::pointType(ShapeType type)
{
    // Z has to be tested before M because hasM is also true for Z types: PolylineZ (13) gives
    // PointZ (11), PolylineM (23) gives PointM (21).
    if (hasZ(type))
        return PointZ;
    if (hasM(type))
        return PointM;
    return Point;
}

void ShapeRect::readZM(BinaryFile &file)
{
    double *values[] = { &xmin, &ymin, &xmax, &ymax, &zmin, &zmax, &mmin, &mmax };
    for (double *value : values) {
        char bytes[8];
        *value = file.read(bytes, 8) == 8 ? shapeDouble(bytes) : 0;
    }
}

void ShapeRect::read(const char *data)
{
    xmin = shapeDouble(data);
    ymin = shapeDouble(data + 8);
    xmax = shapeDouble(data + 16);
    ymax = shapeDouble(data + 24);
}

void ShapeRect::readZM(const char *data)
{
    read(data);
    zmin = shapeDouble(data + 32);
    zmax = shapeDouble(data + 40);
    mmin = shapeDouble(data + 48);
    mmax = shapeDouble(data + 56);
}

bool ShapeRect::intersects2D(const ShapeRect &other) const
{
    return xmax >= other.xmin && other.xmax >= xmin && ymax >= other.ymin && other.ymax >= ymin;
}

bool ShapeRect::intersects(const ShapeRect &other) const
{
    if (!intersects2D(other))
        return false;
    // Only this rectangle's own type decides whether heights are compared; measure ranges play no
    // part.
    return !Shape::hasZ(m_Type) || (zmax >= other.zmin && other.zmax >= zmin);
}
