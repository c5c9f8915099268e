#pragma once

#include "CoreEnums.h"
#include "ImageAdjustmentLayerImpl.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class LevelOfDetailImpl;
class TileInfoImpl;
class TileKeyImpl;

// A layer drawn from a pyramid of image tiles that someone else supplies: the layer asks for each tile it
// misses through tileRequest and is answered with setTileData, setNoDataTile or setTileError.
//
// Loading needs a usable tile info (a positive tile size, an origin and a level with a resolution); the
// extent is the one set, else the grid's: the tile at the coarsest level at the origin. The spatial
// reference is the tile info's.
//
// Drawing: the level whose resolution is nearest the view's (by ratio); the tiles of the view within the
// extent, at most MaximumViewTiles. Each missing tile is asked for once, queued after the picture is made;
// answers are decoded as they arrive and kept, at most MaximumCachedTiles, least recently drawn first out.
// A tile without data draws by noDataTileBehavior: UpSample the part of the nearest coarser tile that has
// data, Blank nothing, Show light grey. A tile that failed draws nothing and is not asked for again until
// the cache is cleared.
class ImageTiledLayerImpl : public ImageAdjustmentLayerImpl
{
    Q_OBJECT

public:
    static constexpr int MaximumCachedTiles = 512;
    static constexpr int MaximumViewTiles = 400;

    ImageTiledLayerImpl();
    ~ImageTiledLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeImageTiledLayer;
    }

    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    void setTileInfo(const std::shared_ptr<TileInfoImpl> &tileInfo);
    void setFullExtent(const std::shared_ptr<EnvelopeImpl> &extent);
    Qelvo::TerrikRuntime::NoDataTileBehavior noDataTileBehavior() const { return m_noDataTileBehavior; }
    void setNoDataTileBehavior(Qelvo::TerrikRuntime::NoDataTileBehavior behavior);

    // Answers to tile requests; any tile may be answered, asked for or not. Bytes that are no image make
    // a tile error.
    void setTileData(const std::shared_ptr<TileKeyImpl> &key, const QByteArray &data);
    void setNoDataTile(const std::shared_ptr<TileKeyImpl> &key);
    void setTileError(const std::shared_ptr<TileKeyImpl> &key, const QString &error);

    // Asks for the tile now unless it is held or already asked for.
    void requestTile(const std::shared_ptr<TileKeyImpl> &key);
    // Forgets every tile, so that the next picture asks again.
    void clearTiles();
    int cachedTileCount() const { return m_tiles.size(); }

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

signals:
    void tileRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key);

protected:
    // How the kind fetches a tile; the base asks whoever listens to tileRequest.
    virtual void fetchTile(const std::shared_ptr<TileKeyImpl> &key);
    void loadContent(const LoadDone &done) override;
    // Takes the tiling a load found; false with *error when it cannot place tiles.
    bool applyTiling(const std::shared_ptr<TileInfoImpl> &tileInfo,
        const std::shared_ptr<EnvelopeImpl> &extent, QString *error);

private:
    struct TileId
    {
        int level = 0;
        int row = 0;
        int column = 0;
        bool operator==(const TileId &other) const
        {
            return level == other.level && row == other.row && column == other.column;
        }
    };
    friend uint qHash(const TileId &id, uint seed)
    {
        return qHash(qMakePair(qMakePair(id.level, id.row), id.column), seed);
    }
    enum class TileState { Pending, Data, NoData, Error };
    struct Tile
    {
        TileState state = TileState::Pending;
        QImage image;
        QImage adjusted;
        quint64 adjustmentKey = 0;
        quint64 used = 0;
    };

    void settle(const std::shared_ptr<TileKeyImpl> &key, TileState state, const QImage &image);
    void evict();
    const QImage *drawableImage(Tile &tile);

    std::shared_ptr<TileInfoImpl> m_tileInfo;
    std::shared_ptr<EnvelopeImpl> m_setExtent;
    Qelvo::TerrikRuntime::NoDataTileBehavior m_noDataTileBehavior
        = Qelvo::TerrikRuntime::NoDataTileBehavior::NoDataTileBehaviorUpSample;
    QHash<TileId, Tile> m_tiles;
    quint64 m_useCounter = 0;
    QList<std::shared_ptr<TileKeyImpl>> m_toFetch;
};

} // namespace QGVImpl
