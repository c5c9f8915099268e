#pragma once

#include "ElementPicture.h"
#include "LayerContentImpl.h"
#include "TimeAwareImpl.h"

#include <memory>

namespace QGVImpl {

class KmlDatasetImpl;
class KmlPlacemarkImpl;

// Shows a KML dataset. Loading loads the dataset (or, without one, a dataset of its item's data URL); the
// full extent is the union of the root nodes' extents (WGS 84); the nodes' TimeStamps and TimeSpans give
// the full time extent, and a dataset with any supports time filtering.
//
// Drawing: the placemarks shown (visible, under visible containers and links) in document order, the last
// on top. Each geometry of a placemark draws (the first one as the placemark's geometry is now): points as
// the placemark's list icon at ElementPicture::IconSide DIPs, lines and polygons with KML's default
// styles (white lines of 1 DIP, white fill). Highlighted placemarks get a cyan outline. Ground overlays,
// LineStyle and PolyStyle, icon tints and time filtering are not drawn by this core.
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

    // The placemarks drawn now, in drawing order; empty before loading.
    QList<std::shared_ptr<KmlPlacemarkImpl>> drawnPlacemarks() const;
    // The geometries a placemark draws.
    static QList<std::shared_ptr<GeometryImpl>> drawnGeometries(const KmlPlacemarkImpl &placemark);
    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

signals:
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    void takeDataset();
    // Redraws on the changes of the nodes there are now (network links bring new ones).
    void watchNodes();

    std::shared_ptr<KmlDatasetImpl> m_dataset;
    QMetaObject::Connection m_datasetDone;
    QMetaObject::Connection m_datasetRefresh;
    ViewProjection m_projected;
};

} // namespace QGVImpl
