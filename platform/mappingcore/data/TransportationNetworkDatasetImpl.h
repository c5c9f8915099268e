#pragma once

#include "GeodatabaseDatasetImpl.h"

#include <QMetaType>

namespace QGVImpl {

// A transportation network stored in a geodatabase: one row of its qgv_network_datasets table (see
// GeodatabaseImpl), by name and alias. Network analysis reads the network itself from the
// qgv_network_* tables under that name.
class TransportationNetworkDatasetImpl : public GeodatabaseDatasetImpl
{
    Q_OBJECT

public:
    TransportationNetworkDatasetImpl(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name, const QString &alias);
    ~TransportationNetworkDatasetImpl() override;

    Qelvo::TerrikRuntime::GeodatabaseDatasetType geodatabaseDatasetType() const override;
    QString alias() const { return m_alias; }

private:
    QString m_alias;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl>)
