#pragma once

#include "LoadableImpl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class GeoPackageFeatureTableImpl;

// A GeoPackage file. Loading opens it as the feature store opens GeoPackages (read-only here, untrusted
// schema, defensive mode; names from the file are only ever bound or quoted) and reads gpkg_contents: every
// "features" row becomes a GeoPackageFeatureTableImpl (the feature store over this file and that table,
// which loads on its own), in the order of the contents' rows by table name, each with the row's
// description. A file that is not SQLite, or has no gpkg_contents, fails to load and is never written.
// The tile tables ("tiles" rows) are listed by name only: their rasters are not built by this core yet, so
// geoPackageRasters() stays empty. close() ends the package's connection; its tables keep their own.
class GeoPackageImpl : public LoadableImpl, public std::enable_shared_from_this<GeoPackageImpl>
{
    Q_OBJECT

public:
    GeoPackageImpl();
    ~GeoPackageImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    QList<std::shared_ptr<GeoPackageFeatureTableImpl>> geoPackageFeatureTables() const { return m_tables; }
    QStringList tileTableNames() const { return m_tileTables; }
    void close();

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    QList<std::shared_ptr<GeoPackageFeatureTableImpl>> m_tables;
    QStringList m_tileTables;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoPackageImpl>)
