#pragma once

#include "LayerContentImpl.h"
#include "LayerPicture.h"
#include "RemoteResourceImpl.h"
#include "VectorTileDrawStyle.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class ItemResourceCacheImpl;
class TileInfoImpl;
class VectorTileCacheImpl;
class VectorTileSourceInfoImpl;
class VectorTileStyleImpl;
struct VectorTileDrawing;

// Vector tiles drawn with a style, from one source, first match:
// - a portal item: loads from the service the item names, as from a URL;
// - a vector tile cache: loads the cache; its source info and tiling (512-pixel Web Mercator tiles of its
//   levels) are the layer's, tiles are read from the file;
// - a URL: GET <url> answers the service's description (MapServiceDescription), which must have a usable
//   tile info; tile (level, row, column) is GET <url>/tiles/<level>/<row>/<column>.pbf, 404 meaning none.
//   The source info takes the description's name, extent and tiling, and its defaultStyleUrl resolved
//   against the URL as a folder (<url>/<defaultStyleUrl> for a relative one).
// Without any of them the load fails. Tiles are MVT (VectorTile), plain or gzip-compressed.
//
// The style (VectorTileDrawStyle), first match: "style.json" in the folder of the item resource cache,
// which must load and have it; the source's defaultStyleUrl (GET; http and https only, so that a
// description cannot make the layer read local files); else none, and the layer draws with
// VectorTileDrawStyle::plain(). A style that cannot be read fails the load. style() tells the style's URL (a
// file URL for the cache's) and its "version".
//
// Drawing: the level whose resolution is nearest the view's (by ratio), its tiles over the view within the
// extent, at most MaximumViewTiles; each missing tile is asked for once, after the picture is made, and
// decoded when it arrives (at most MaximumCachedTiles kept, least recently drawn first out). The style's
// entries are drawn in order over all tiles, each tile clipped to its square. A tile that cannot be read
// draws nothing and is not asked for again.
class TerrikVectorTiledLayerImpl : public LayerImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    static constexpr int MaximumCachedTiles = 256;
    static constexpr int MaximumViewTiles = 400;
    static constexpr int CacheTileSize = 512;

    TerrikVectorTiledLayerImpl();
    ~TerrikVectorTiledLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeTerrikVectorTiledLayer;
    }

    std::shared_ptr<VectorTileSourceInfoImpl> sourceInfo() const { return m_sourceInfo; }
    std::shared_ptr<VectorTileStyleImpl> style() const { return m_style; }
    std::shared_ptr<VectorTileCacheImpl> vectorTileCache() const { return m_vectorTileCache; }
    void setVectorTileCache(const std::shared_ptr<VectorTileCacheImpl> &cache) { m_vectorTileCache = cache; }
    std::shared_ptr<ItemResourceCacheImpl> itemResourceCache() const { return m_itemResourceCache; }
    void setItemResourceCache(const std::shared_ptr<ItemResourceCacheImpl> &cache)
    {
        m_itemResourceCache = cache;
    }

    // The tiling in use once loaded.
    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    VectorTileDrawStyle drawStyle() const { return m_drawStyle; }
    int cachedTileCount() const { return m_tiles.size(); }

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

    using TileFeaturesDone
        = std::function<void(const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error)>;
    // The features of the tile under the point (x, y in the tile grid's reference) at the level drawn for
    // the resolution, in the tile's order (its layers bottom first), as features of no table with the
    // tile's attributes and their geometries on the map. The tile is read again from where the layer reads
    // its tiles; none (404, or none in the cache) gives no features. done is called once, in context,
    // unless context goes first.
    void tileFeatures(QObject *context, double x, double y, double resolution, const TileFeaturesDone &done);

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;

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
    struct Tile
    {
        bool pending = true;
        // Null for a tile without data or one that failed.
        std::shared_ptr<const VectorTileDrawing> drawing;
        quint64 used = 0;
    };

    void loadFromCache(const LoadDone &done);
    void loadFromService(const LoadDone &done);
    void loadStyle(const LoadDone &done);
    void takeStyle(const QByteArray &json, const QUrl &where, const LoadDone &done);
    QUrl tileUrl(int level, int row, int column) const;
    void fetchTile(const TileId &id);
    void settle(const TileId &id, const QByteArray &bytes, const QString &error);
    void evict();

    std::shared_ptr<VectorTileSourceInfoImpl> m_sourceInfo;
    std::shared_ptr<VectorTileStyleImpl> m_style;
    std::shared_ptr<VectorTileCacheImpl> m_vectorTileCache;
    std::shared_ptr<ItemResourceCacheImpl> m_itemResourceCache;
    // What the current load reads tiles from: the cache, else the URL.
    std::shared_ptr<VectorTileCacheImpl> m_loadingCache;
    QUrl m_tilesUrl;
    std::shared_ptr<TileInfoImpl> m_tileInfo;
    VectorTileDrawStyle m_drawStyle;
    QHash<TileId, Tile> m_tiles;
    QList<TileId> m_toFetch;
    quint64 m_useCounter = 0;
    // Tells the current load, and the tiles it asked for, from earlier ones whose answers are still on their
    // way.
    int m_generation = 0;
    QMetaObject::Connection m_dependencyConnection;
};

} // namespace QGVImpl
