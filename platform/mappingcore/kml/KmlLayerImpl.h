#pragma once

#include "ElementPicture.h"
#include "KmlNodeImpl.h"
#include "LayerContentImpl.h"
#include "TimeAwareImpl.h"

#include <QHash>

#include <memory>

namespace QGVImpl {

class KmlDatasetImpl;
class KmlPlacemarkImpl;
class SymbolImpl;

// Shows a KML dataset. Loading loads the dataset (or, without one, a dataset of its item's data URL); the
// full extent is the union of the root nodes' extents (WGS 84); the nodes' TimeStamps and TimeSpans give
// the full time extent, and a dataset with any supports time filtering.
//
// Drawing: the nodes shown (visible, under visible containers and links, and, while time filtering is on,
// with a time that meets the view's time extent) in document order. Ground overlays first, their images
// draped in their LatLonBox (rotated) or LatLonQuad; then the placemarks, the last on top: each geometry
// of a placemark (the first one as the placemark's geometry is now) with the placemark's style, points as
// its list icon tinted by the IconStyle colour at ElementPicture::IconSide DIPs times the IconStyle scale,
// lines and polygons by LineStyle and PolyStyle (KML's defaults: white lines of 1 DIP, white fill).
// Highlighted placemarks get a cyan outline. Screen overlays last, placed on the view. Overlays draw by
// their draw order, tinted by their colour.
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
    // Redraws.
    void setTimeFilteringEnabled(bool enabled) override;

signals:
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    void takeDataset();
    // Redraws on the changes of the nodes there are now (network links bring new ones).
    void watchNodes();
    // The placemarks shown in a view (any time: none).
    QList<std::shared_ptr<KmlPlacemarkImpl>> shownPlacemarks(const ViewState *view) const;
    // Made once for each style and never changed (the render thread paints them).
    std::shared_ptr<SymbolImpl> symbol(const KmlNodeImpl::DrawStyle &style, bool area);
    QImage tinted(const QImage &image, const QColor &color);

    std::shared_ptr<KmlDatasetImpl> m_dataset;
    QMetaObject::Connection m_datasetDone;
    QMetaObject::Connection m_datasetRefresh;
    ViewProjection m_projected;
    QHash<QString, std::shared_ptr<SymbolImpl>> m_symbols;
    QHash<QPair<qint64, QRgb>, QImage> m_tinted;
};

} // namespace QGVImpl
