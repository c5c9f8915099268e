/*
 * Presents one raster of a package to QML and supplies the callbacks for a list of rasters. It
 * keeps its own typed shared pointer beside the one passed to the base class, so its accessors
 * need no cast. The callbacks read the list its owner holds at the moment QML asks.
 */
#include "QmlGeoPackageRaster.h"

#include "GeoPackageImpl.h"
#include "GeoPackageRasterImpl.h"
#include "QmlGeoPackage.h"

QmlGeoPackageRaster::QmlGeoPackageRaster(
    const std::shared_ptr<QGVImpl::GeoPackageRasterImpl> &raster, QObject *parent)
    : QmlRaster(raster, parent)
    , m_raster(raster)
{ }

QmlGeoPackageRaster::~QmlGeoPackageRaster() = default;

void QmlGeoPackageRaster::emitLoadablePropertiesChanged()
{
    QmlRaster::emitLoadablePropertiesChanged();
}

QGVImpl::GeoPackageRasterImpl *QmlGeoPackageRaster::rtGeoPackageRasterImpl()
{
    return m_raster.get();
}

const QGVImpl::GeoPackageRasterImpl *QmlGeoPackageRaster::rtGeoPackageRasterImpl() const
{
    return m_raster.get();
}

QString QmlGeoPackageRaster::description() const
{
    return m_raster ? m_raster->description() : QString();
}

QmlGeoPackage *QmlGeoPackageRaster::geoPackage() const
{
    return m_raster ? CreateModeOneToOne::wrapperFor<QmlGeoPackage>(m_raster->geoPackage()) : nullptr;
}

int QmlGeoPackageRaster::listCount(QQmlListProperty<QmlGeoPackageRaster> *list)
{
    // The data field must point to an ImplList, as the cast from an untyped pointer checks
    // nothing.
    return static_cast<ImplList *>(list->data)->size();
}

QmlGeoPackageRaster *QmlGeoPackageRaster::listAt(QQmlListProperty<QmlGeoPackageRaster> *list, int index)
{
    const auto *rasters = static_cast<ImplList *>(list->data);
    // An index equal to the size is already past the end: with two rasters, 2 gives null.
    if (index < 0 || index >= rasters->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlGeoPackageRaster>(rasters->at(index));
}

void QmlGeoPackageRaster::listAppend(QQmlListProperty<QmlGeoPackageRaster> *list, QmlGeoPackageRaster *raster)
{
    // A wrapper without an implementation is skipped, so this function adds no null entry.
    if (raster && raster->m_raster)
        static_cast<ImplList *>(list->data)->append(raster->m_raster);
}

void QmlGeoPackageRaster::listClear(QQmlListProperty<QmlGeoPackageRaster> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}
