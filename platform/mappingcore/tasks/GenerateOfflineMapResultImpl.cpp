/*
 * Stores what the generation produced and derives the offline map from the package on request.
 */
#include "GenerateOfflineMapResultImpl.h"

#include "ErrorImpl.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"

namespace QGVImpl {

GenerateOfflineMapResultImpl::GenerateOfflineMapResultImpl(
    const std::shared_ptr<MobileMapPackageImpl> &package,
    const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> &layerErrors,
    const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> &tableErrors)
    : m_package(package)
    , m_layerErrors(layerErrors)
    , m_tableErrors(tableErrors)
{ }

GenerateOfflineMapResultImpl::~GenerateOfflineMapResultImpl() = default;

std::shared_ptr<MapImpl> GenerateOfflineMapResultImpl::offlineMap() const
{
    // Null without a package, and also for a package with no maps, as value(0) then yields a null
    // pointer.
    return m_package ? m_package->maps().value(0) : nullptr;
}

} // namespace QGVImpl
