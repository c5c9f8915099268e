#pragma once

#include "ElementPicture.h"
#include "LayerContentImpl.h"

#include <QHash>
#include <QList>

#include <memory>

namespace QGVImpl {

class EncCellImpl;
class EncFeatureImpl;
class SymbolImpl;

// Shows one chart cell. Loading loads the cell (when it is not loaded yet); the full extent is the union
// of the cell's feature layers' extents, in WGS 84, and every object of the cell becomes a feature in file
// order. Selected features are kept for drawing.
//
// Drawing, this core's own plain chart picture (EncPresentation, no S-52 symbol library): areas first,
// then lines, then points, each group in file order, of the display categories the process's settings
// show. In the colour scheme's palette: land areas (LNDARE) as land, depth areas (DEPARE) and dredged
// areas (DRGARE) in the depth shade their depths give against the mariner's contours, other areas
// outlined only; lines grey; points circles of PointMarkerSize DIPs, with their text beside them where
// its text group is on. Selected features get a cyan outline. A change of the settings redraws.
class EncLayerImpl : public LayerImpl
{
    Q_OBJECT

public:
    EncLayerImpl();
    ~EncLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeEncLayer;
    }

    std::shared_ptr<EncCellImpl> cell() const { return m_cell; }
    void setCell(const std::shared_ptr<EncCellImpl> &cell) { m_cell = cell; }

    // Empty before loading.
    QList<std::shared_ptr<EncFeatureImpl>> features() const { return m_features; }

    // A null feature, or one of another layer, selects nothing.
    void selectFeature(const std::shared_ptr<EncFeatureImpl> &feature);
    void clearSelection();
    QList<std::shared_ptr<EncFeatureImpl>> selectedFeatures() const { return m_selected; }

    static constexpr double PointMarkerSize = 8.0;
    // The features with a geometry that the display settings show, in the order they are drawn (the last
    // drawn on top); empty before loading.
    QList<std::shared_ptr<EncFeatureImpl>> drawnFeatures() const;
    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

protected:
    void loadContent(const LoadDone &done) override;

private:
    void takeCell();
    std::shared_ptr<SymbolImpl> symbol(int dimension, const QColor &color, const QColor &outline);

    std::shared_ptr<EncCellImpl> m_cell;
    QMetaObject::Connection m_cellDone;
    QList<std::shared_ptr<EncFeatureImpl>> m_features;
    QList<std::shared_ptr<EncFeatureImpl>> m_selected;
    QList<std::shared_ptr<EncFeatureImpl>> m_drawn;
    ViewProjection m_projected;
    // Symbols by dimension, colour and outline colour, never changed once made (the render thread paints
    // them).
    QHash<QPair<int, QPair<QRgb, QRgb>>, std::shared_ptr<SymbolImpl>> m_symbols;
};

} // namespace QGVImpl
