#pragma once

#include "LoadableImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class GeoPackageFeatureTableImpl;
class GeoPackageRasterImpl;

// A GeoPackage file. Loading opens it as the feature store opens GeoPackages (read-only here, untrusted
// schema, defensive mode; names from the file are only ever bound or quoted) and reads gpkg_contents: every
// "features" row becomes a GeoPackageFeatureTableImpl (the feature store over this file and that table,
// which loads on its own), in the order of the contents' rows by table name, each with the row's
// description. A file that is not SQLite, or has no gpkg_contents, fails to load and is never written.
// Every "tiles" row becomes a GeoPackageRasterImpl (the core's raster over that tile table, which loads on
// its own through GDAL's GeoPackage driver), in the same order, with its description. close() ends the
// package's connection; its tables and rasters keep their own. The contents are read on a worker within
// the work bound of files from outside (SqliteWork): a gpkg_contents that asks for endless work fails the
// load with the bound's error while the GUI thread goes on.
class GeoPackageImpl : public LoadableImpl, public std::enable_shared_from_this<GeoPackageImpl>
{
    Q_OBJECT

public:
    GeoPackageImpl();
    ~GeoPackageImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    QList<std::shared_ptr<GeoPackageFeatureTableImpl>> geoPackageFeatureTables() const { return m_tables; }
    QList<std::shared_ptr<GeoPackageRasterImpl>> geoPackageRasters() const { return m_rasters; }
    void close();

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    QList<std::shared_ptr<GeoPackageFeatureTableImpl>> m_tables;
    QList<std::shared_ptr<GeoPackageRasterImpl>> m_rasters;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoPackageImpl>)
