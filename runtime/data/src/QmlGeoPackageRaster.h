#pragma once

#include "QmlRaster.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GeoPackageRasterImpl;
} // namespace QGVImpl

class QmlGeoPackage;

// A raster (tile table) of a GeoPackage ("GeoPackageRaster"), made by the package's list or the raster
// factory, never by QML.
class QmlGeoPackageRaster : public QmlRaster
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QmlGeoPackage *geoPackage READ geoPackage NOTIFY geoPackageChanged)

public:
    QmlGeoPackageRaster(const std::shared_ptr<QGVImpl::GeoPackageRasterImpl> &raster, QObject *parent);
    ~QmlGeoPackageRaster() override;

    void emitLoadablePropertiesChanged() override;

    QGVImpl::GeoPackageRasterImpl *rtGeoPackageRasterImpl();
    const QGVImpl::GeoPackageRasterImpl *rtGeoPackageRasterImpl() const;

    QString description() const;
    QmlGeoPackage *geoPackage() const;

    // A QML list over a list of raster implementations that the list's owner holds.
    using ImplList = QList<std::shared_ptr<QGVImpl::GeoPackageRasterImpl>>;
    static int listCount(QQmlListProperty<QmlGeoPackageRaster> *list);
    static QmlGeoPackageRaster *listAt(QQmlListProperty<QmlGeoPackageRaster> *list, int index);
    static void listAppend(QQmlListProperty<QmlGeoPackageRaster> *list, QmlGeoPackageRaster *raster);
    static void listClear(QQmlListProperty<QmlGeoPackageRaster> *list);

signals:
    void descriptionChanged();
    void geoPackageChanged();

private:
    std::shared_ptr<QGVImpl::GeoPackageRasterImpl> m_raster;
};
