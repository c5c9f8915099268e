// Geometry blobs from outside (SQL arguments, script values, shapefile tables): any bytes through
// ST_GeometryFactory::create, as a blob and as hexadecimal text, and every geometry made is written
// back as text; a point also as a blob that must read back as the same point.
// st_geometry_seeds.sh makes the seeds, most of them with SpatiaLite.
#include "ST_GeometryFactory.h"
#include "ST_LineString.h"
#include "ST_Polygon.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

namespace {

void visit(const ST_Geometry &geometry, int depth)
{
    geometry.toString(ST_Geometry::WKT);
    geometry.toString(ST_Geometry::EWKT);
    geometry.isEmpty();
    geometry.dimension();
    if (const auto line = dynamic_cast<const ST_LineString *>(&geometry)) {
        line->startPoint();
        line->endPoint();
        line->pointN(line->numPoints() / 2);
    }
    if (const auto polygon = dynamic_cast<const ST_Polygon *>(&geometry)) {
        polygon->exteriorRing();
        polygon->interiorRingN(polygon->numInteriorRing() - 1);
    }
    if (depth > 2)
        return;
    const int count = geometry.numGeometries();
    for (int i : { 0, count - 1, count }) {
        if (const ST_GeometryPointer member = geometry.geometryN(i))
            visit(*member, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer's own buffer, not a copy with spare room, so that a read beyond it is a fault.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(bytes);
    const ST_GeometryPointer fromText
        = ST_GeometryFactory::create(QJSValue(QString::fromLatin1(bytes.toHex())));
    // The text form is the same blob.
    if (bool(geometry) != bool(fromText))
        std::abort();
    if (!geometry)
        return 0;
    if (geometry->toString(ST_Geometry::EWKT) != fromText->toString(ST_Geometry::EWKT))
        std::abort();
    visit(*geometry, 0);
    ST_GeometryFactory::toVariant(geometry.data());

    if (geometry->type() == ST_Geometry::ST_Point) {
        const QString text = geometry->toString(ST_Geometry::EWKT);
        for (const auto format : { ST_Geometry::EWKB, ST_Geometry::GeoPackage }) {
            const ST_GeometryPointer again = ST_GeometryFactory::create(geometry->toBinary(format));
            if (!again || again->toString(ST_Geometry::EWKT) != text || again->is3d() != geometry->is3d()
                || again->isMeasured() != geometry->isMeasured())
                std::abort();
        }
    }
    return 0;
}
