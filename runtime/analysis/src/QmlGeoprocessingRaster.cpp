/*
 * Lets QML read and write the format of a raster parameter. The base class keeps the core object;
 * the two accessors ask it for that object as the raster type, and format and setFormat work
 * through the raw one.
 */
#include "QmlGeoprocessingRaster.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingRaster::QmlGeoprocessingRaster(QObject *parent)
    : QmlGeoprocessingDataFile(std::make_shared<QGVImpl::GeoprocessingRasterImpl>(), parent)
{ }

QmlGeoprocessingRaster::QmlGeoprocessingRaster(
    const std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> &impl, QObject *parent)
    : QmlGeoprocessingDataFile(impl, parent)
{ }

QmlGeoprocessingRaster::~QmlGeoprocessingRaster() = default;

QGVImpl::GeoprocessingRasterImpl *QmlGeoprocessingRaster::rtGeoprocessingRasterImpl() const
{
    return implAs<QGVImpl::GeoprocessingRasterImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> QmlGeoprocessingRaster::rtGeoprocessingRasterImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingRasterImpl>();
}

QString QmlGeoprocessingRaster::format() const
{
    const auto *impl = rtGeoprocessingRasterImpl();
    return impl ? impl->format() : QString();
}

void QmlGeoprocessingRaster::setFormat(const QString &format)
{
    auto *impl = rtGeoprocessingRasterImpl();
    // QString treats null and empty as equal, so changing one into the other emits nothing either.
    if (!impl || impl->format() == format)
        return;
    impl->setFormat(format);
    emit formatChanged();
}
