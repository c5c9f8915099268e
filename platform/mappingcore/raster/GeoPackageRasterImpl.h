#pragma once

#include "RasterImpl.h"

#include <QMetaType>

namespace QGVImpl {

class GeoPackageImpl;

// A tile table of a GeoPackage that GeoPackageImpl lists: the core's raster over that one table of the
// package's file (read through GDAL's GeoPackage driver only, read-only), with the description
// gpkg_contents gives it.
class GeoPackageRasterImpl : public RasterImpl
{
    Q_OBJECT

public:
    GeoPackageRasterImpl(const std::shared_ptr<GeoPackageImpl> &geoPackage, const QString &path,
        const QString &tableName, const QString &description);
    ~GeoPackageRasterImpl() override;

    Qelvo::TerrikRuntime::RasterType rasterType() const override;
    QString tableName() const { return m_tableName; }
    QString description() const { return m_description; }
    // Null once the package is gone.
    std::shared_ptr<GeoPackageImpl> geoPackage() const { return m_geoPackage.lock(); }

private:
    std::weak_ptr<GeoPackageImpl> m_geoPackage;
    QString m_tableName;
    QString m_description;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoPackageRasterImpl>)
