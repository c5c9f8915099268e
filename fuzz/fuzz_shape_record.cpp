// The content of one shapefile record from outside: decoded by ShapeData, written as a GeoPackage
// blob that the spatial SQL's factory must read back as the same kind of geometry, and converted to
// geometry values.
// virtual_table_seeds.py makes the seeds.
#include "FuzzSupport.h"
#include "ST_GeometryFactory.h"
#include "ShapeData.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ShapeData shape(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    shape.extent();
    for (int part = -1; part <= shape.partCount(); ++part) {
        shape.partPointsCount(part);
        shape.point(part, 0);
    }
    shape.point(shape.pointCount() - 1);
    shape.wkbType();
    shape.wkbBaseType();
    const ST_GeometryPointer geometry = shape.toGeometry(4326);
    FUZZ_CHECK(geometry && geometry->type() == shape.geometryType(), QString::number(shape.shapeType()));
    geometry->toString(ST_Geometry::WKT);

    const QByteArray blob = shape.toBinary(4326);
    FUZZ_CHECK(blob.isNull() == !shape.isValid(), QString::number(shape.shapeType()));
    const ST_Geometry::ST_Type type = shape.geometryType();
    if (blob.isNull() || type == ST_Geometry::ST_Invalid)
        return 0;
    const ST_GeometryPointer read = ST_GeometryFactory::create(blob);
    FUZZ_CHECK(read && read->type() == type,
        QStringLiteral("shape type %1 wrote %2, read %3")
            .arg(shape.shapeType())
            .arg(int(type))
            .arg(read ? int(read->type()) : -2));
    FUZZ_CHECK(read->srid() == 4326, QString::number(read->srid()));
    return 0;
}
