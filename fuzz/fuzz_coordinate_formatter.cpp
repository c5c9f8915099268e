// Coordinate text from outside (typed or pasted references) through every reader of the core's coordinate
// formatter; whatever a reader accepts is written back in every notation, which must not fail on it.
#include "CoordinateFormatterImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CoordinateFormatterImpl *cf = CoordinateFormatterImpl::instance();
    const quint8 choice = size > 0 ? data[0] : 0;
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0), int(size > 0 ? size - 1 : 0));
    // Half the inputs read into Web Mercator, so the projection after reading runs too.
    const auto reference = (choice & 0x80) ? SpatialReferenceImpl::webMercator() : nullptr;
    const auto mode = static_cast<Qelvo::TerrikRuntime::MgrsConversionMode>(choice % 5);
    const std::shared_ptr<PointImpl> points[] = {
        cf->fromGars(text, reference, static_cast<Qelvo::TerrikRuntime::GarsConversionMode>(choice & 1)),
        cf->fromGeoRef(text, reference),
        cf->fromLatitudeLongitude(text, reference),
        cf->fromMgrs(text, reference, mode),
        cf->fromUsng(text, reference),
        cf->fromUtm(text, reference, static_cast<Qelvo::TerrikRuntime::UtmConversionMode>((choice >> 1) & 1)),
    };
    for (const auto &point : points) {
        if (!point)
            continue;
        if (point->isEmpty())
            std::abort();
        cf->toGars(point);
        cf->toGeoRef(point, (choice >> 2) % 13 - 1);
        cf->toLatitudeLongitude(
            point, static_cast<Qelvo::TerrikRuntime::LatitudeLongitudeFormat>(choice % 3), choice % 14);
        cf->toMgrs(point, mode, choice % 7, choice & 2);
        cf->toUsng(point, choice % 6, choice & 4);
        cf->toUtm(point, static_cast<Qelvo::TerrikRuntime::UtmConversionMode>(choice & 1), choice & 8);
    }
    return 0;
}
