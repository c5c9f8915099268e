#pragma once

#include "ImageTiledLayerImpl.h"
#include "RemoteResourceImpl.h"

#include <QList>
#include <QTimer>

namespace QGVImpl {

class MapServiceInfoImpl;
class TerrikSublayerImpl;
class TerrikSublayerListImpl;
class TileCacheImpl;

// A cached map service drawn as tiles, from one of three sources, first match:
// - a portal item: loads from the service the item names, as from a URL;
// - a tile cache: loads the cache and takes its tiling and extent; tiles are read from the package;
// - a URL: GET <url> answers the service's description (MapServiceDescription), which must have a usable
//   tile info; tile (level, row, column) is GET <url>/tiles/<level>/<row>/<column>, 404 meaning no data.
// Without any of them the load fails. Loading also builds the tiled sublayers from the description's
// layer infos. A refresh interval (milliseconds) above 0 forgets the tiles of a loaded layer that often,
// so that they are asked for again.
class TerrikTiledLayerImpl : public ImageTiledLayerImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    TerrikTiledLayerImpl();
    ~TerrikTiledLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeTerrikTiledLayer;
    }

    std::shared_ptr<MapServiceInfoImpl> mapServiceInfo() const { return m_mapServiceInfo; }
    std::shared_ptr<TileCacheImpl> tileCache() const { return m_tileCache; }
    void setTileCache(const std::shared_ptr<TileCacheImpl> &tileCache) { m_tileCache = tileCache; }
    QList<std::shared_ptr<TerrikSublayerImpl>> tiledSublayers() const;
    unsigned long long refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(unsigned long long interval);

protected:
    void loadContent(const LoadDone &done) override;
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;

private:
    void loaded(const LoadDone &done);
    void updateRefresh();

    std::shared_ptr<MapServiceInfoImpl> m_mapServiceInfo;
    std::shared_ptr<TileCacheImpl> m_tileCache;
    // The cache this load reads from, fixed when it starts.
    std::shared_ptr<TileCacheImpl> m_loadingCache;
    std::shared_ptr<TerrikSublayerListImpl> m_sublayers;
    unsigned long long m_refreshInterval = 0;
    QTimer m_refreshTimer;
    QMetaObject::Connection m_cacheConnection;
};

} // namespace QGVImpl
