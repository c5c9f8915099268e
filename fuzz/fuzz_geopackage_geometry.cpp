// The feature store's GeoPackage geometry reader: any blob it accepts writes back as a blob that reads as
// the same geometry; anything else is refused without failing. A blob read as a lone point's x and y is
// one that decodes as that point.
#include "GeoPackageGeometry.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char *>(data), int(size));
    QGVImpl::GeometryModel model;
    int srsId = 0;
    double x = 0;
    double y = 0;
    const bool point = QGVImpl::GeoPackageGeometry::pointXY(blob, &x, &y);
    if (!QGVImpl::GeoPackageGeometry::decode(blob, &model, &srsId)) {
        if (point)
            std::abort();
        return 0;
    }
    if (point) {
        const QGVImpl::Vertex first = model.firstVertex();
        const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
        if (model.type() != Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint || !same(first.x, x)
            || !same(first.y, y))
            std::abort();
    }
    (void)model.isEmpty();
    QGVImpl::Vertex lower, upper;
    (void)model.bounds(&lower, &upper);

    const QByteArray again = QGVImpl::GeoPackageGeometry::encode(model, srsId);
    QGVImpl::GeometryModel reread;
    int rereadSrsId = 0;
    if (!QGVImpl::GeoPackageGeometry::decode(again, &reread, &rereadSrsId) || rereadSrsId != srsId
        || !(reread == model))
        std::abort();
    return 0;
}
