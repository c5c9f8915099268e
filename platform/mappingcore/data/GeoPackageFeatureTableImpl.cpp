/*
 * Ties a feature table to the package that lists it. The link back is weak because the package
 * holds its tables by shared pointer, and strong links both ways would never be freed.
 */
#include "GeoPackageFeatureTableImpl.h"

#include "GeoPackageImpl.h"

namespace QGVImpl {

GeoPackageFeatureTableImpl::GeoPackageFeatureTableImpl(const std::shared_ptr<GeoPackageImpl> &geoPackage,
    const QString &path, const QString &tableName, const QString &description)
    : FeatureTableImpl(path, tableName)
    , m_geoPackage(geoPackage)
    , m_description(description)
{ }

GeoPackageFeatureTableImpl::~GeoPackageFeatureTableImpl() = default;

Qelvo::TerrikRuntime::FeatureTableType GeoPackageFeatureTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeGeoPackageFeatureTable;
}

} // namespace QGVImpl
