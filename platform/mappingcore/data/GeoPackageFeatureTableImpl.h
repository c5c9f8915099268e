#pragma once

#include "FeatureTableImpl.h"

namespace QGVImpl {

class GeoPackageImpl;

// A feature table of a GeoPackage that GeoPackageImpl lists: the feature store over the package's file and
// the table's name, with the description gpkg_contents gives it.
class GeoPackageFeatureTableImpl : public FeatureTableImpl
{
    Q_OBJECT

public:
    GeoPackageFeatureTableImpl(const std::shared_ptr<GeoPackageImpl> &geoPackage, const QString &path,
        const QString &tableName, const QString &description);
    ~GeoPackageFeatureTableImpl() override;

    Qelvo::TerrikRuntime::FeatureTableType featureTableType() const override;
    QString description() const { return m_description; }
    // Null once the package is gone.
    std::shared_ptr<GeoPackageImpl> geoPackage() const { return m_geoPackage.lock(); }

private:
    std::weak_ptr<GeoPackageImpl> m_geoPackage;
    QString m_description;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl>)
