#pragma once

#include "LayerContentImpl.h"
#include "TimeAwareImpl.h"

#include <memory>

namespace QGVImpl {

class KmlDatasetImpl;

// Shows a KML dataset. Loading loads the dataset (or, without one, a dataset of its item's data URL); the
// full extent is the union of the root nodes' extents (WGS 84); the nodes' TimeStamps and TimeSpans give
// the full time extent, and a dataset with any supports time filtering.
class KmlLayerImpl : public LayerImpl, public TimeAwareImpl
{
    Q_OBJECT

public:
    KmlLayerImpl();
    explicit KmlLayerImpl(const std::shared_ptr<KmlDatasetImpl> &dataset);
    ~KmlLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeKMLLayer;
    }

    std::shared_ptr<KmlDatasetImpl> dataset() const { return m_dataset; }
    void setDataset(const std::shared_ptr<KmlDatasetImpl> &dataset) { m_dataset = dataset; }

signals:
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    void takeDataset();

    std::shared_ptr<KmlDatasetImpl> m_dataset;
    QMetaObject::Connection m_datasetDone;
};

} // namespace QGVImpl
