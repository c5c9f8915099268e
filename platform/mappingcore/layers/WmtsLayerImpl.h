#pragma once

#include "ServiceImageTiledLayerImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class WmtsLayerInfoImpl;
class WmtsServiceInfoImpl;
class WmtsTileMatrixSetImpl;
struct WmtsCapabilities;

// One layer of a WMTS drawn as tiles.
//
// Loading GETs the capabilities as WmtsServiceImpl does and resolves: the layer by the given info's id,
// else by wmtsLayerId (a missing one fails the load, naming it); the tile matrix set by the given set's
// id, else tileMatrixSetId, among the layer's links (a missing one fails the load, naming it), else the
// layer's first link. The set gives the tiling: the tile size of its first matrix (256 when unstated),
// the origin its first matrix's TopLeftCorner (x and y by the reference's axis rule), one level per matrix
// in document order with resolution = scale denominator x 0.00028 / metres per unit (111319.49... for a
// geographic reference, else 1), and the extent the set's bounding box. A portal item fails the load.
//
// Tiles: the format is the preferred one when the layer offers it, else PNG when offered, else the first
// offered. Tile (level, row, column) is the layer's ResourceURL template of that format (else its first
// template) with {TileMatrixSet}, {TileMatrix}, {TileRow}, {TileCol} and {Style} filled in, resolved
// against the URL; without templates a KVP GetTile on the URL. Fetching is the service image tiled
// layer's (404: no data).
class WmtsLayerImpl : public ServiceImageTiledLayerImpl
{
    Q_OBJECT

public:
    WmtsLayerImpl();
    ~WmtsLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeWmtsLayer;
    }

    QString wmtsLayerId() const { return m_wmtsLayerId; }
    void setWmtsLayerId(const QString &id) { m_wmtsLayerId = id; }
    QString tileMatrixSetId() const { return m_tileMatrixSetId; }
    void setTileMatrixSetId(const QString &id) { m_tileMatrixSetId = id; }
    Qelvo::TerrikRuntime::TileImageFormat preferredImageFormat() const { return m_preferredImageFormat; }
    void setPreferredImageFormat(Qelvo::TerrikRuntime::TileImageFormat format)
    {
        m_preferredImageFormat = format;
    }
    std::shared_ptr<WmtsLayerInfoImpl> layerInfo() const { return m_layerInfo; }
    void setLayerInfo(const std::shared_ptr<WmtsLayerInfoImpl> &info) { m_layerInfo = info; }
    std::shared_ptr<WmtsTileMatrixSetImpl> tileMatrixSet() const { return m_tileMatrixSet; }
    void setTileMatrixSet(const std::shared_ptr<WmtsTileMatrixSetImpl> &set) { m_tileMatrixSet = set; }

    // Resolves layer and set in a read document and takes the tiling; false with *reason (and nothing
    // changed) when they are missing or the set cannot place tiles.
    bool applyCapabilities(const WmtsCapabilities &document, QString *reason);
    // The URL of a tile of the loaded layer; empty before loading or for a level it does not have.
    QUrl tileUrl(int level, int row, int column) const;

protected:
    void loadContent(const LoadDone &done) override;
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;

private:
    QString m_wmtsLayerId;
    QString m_tileMatrixSetId;
    Qelvo::TerrikRuntime::TileImageFormat m_preferredImageFormat
        = Qelvo::TerrikRuntime::TileImageFormat::TileImageFormatPNG;
    std::shared_ptr<WmtsLayerInfoImpl> m_layerInfo;
    std::shared_ptr<WmtsTileMatrixSetImpl> m_tileMatrixSet;
    // What the load resolved.
    QStringList m_matrixIds;
    QString m_style;
    QString m_formatMime;
    QString m_template;
};

} // namespace QGVImpl
