/*
 * Hands the geodatabase and name to the base class, keeps the alias itself, and answers the base's
 * type query with a fixed value that tells a transportation network from other datasets.
 */
#include "TransportationNetworkDatasetImpl.h"

namespace QGVImpl {

TransportationNetworkDatasetImpl::TransportationNetworkDatasetImpl(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name, const QString &alias)
    : GeodatabaseDatasetImpl(geodatabase, name)
    , m_alias(alias)
{ }

TransportationNetworkDatasetImpl::~TransportationNetworkDatasetImpl() = default;

Qelvo::TerrikRuntime::GeodatabaseDatasetType TransportationNetworkDatasetImpl::geodatabaseDatasetType() const
{
    return Qelvo::TerrikRuntime::GeodatabaseDatasetType::GeodatabaseDatasetTypeTransportationNetworkDataset;
}

} // namespace QGVImpl
