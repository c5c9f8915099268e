// The feature store's GeoPackage geometry reader: any blob it accepts writes back as a blob that reads as
// the same geometry; anything else is refused without failing.
#include "GeoPackageGeometry.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char *>(data), int(size));
    QGVImpl::GeometryModel model;
    int srsId = 0;
    if (!QGVImpl::GeoPackageGeometry::decode(blob, &model, &srsId))
        return 0;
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
