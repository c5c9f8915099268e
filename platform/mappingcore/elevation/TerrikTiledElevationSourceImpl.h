#pragma once

#include "ElevationSourceImpl.h"

#include <QUrl>

namespace QGVImpl {

class CredentialImpl;
class ItemImpl;
class TileCacheImpl;

// Heights from tiles. This core speaks no tiled elevation service: a source with a URL or a portal item
// fails to load, saying so. A source with a local tile cache loads the cache; a query then reads the tile
// of the cache's finest level that holds the point and decodes it with GDAL: a tile of one band gives the
// heights of its cells (placed on the tile's extent in the cache's tiling scheme); any other tile fails the
// query with an error saying the tiles are no heights.
class TerrikTiledElevationSourceImpl : public ElevationSourceImpl
{
    Q_OBJECT

public:
    TerrikTiledElevationSourceImpl();
    explicit TerrikTiledElevationSourceImpl(const QUrl &url);
    ~TerrikTiledElevationSourceImpl() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    std::shared_ptr<CredentialImpl> credential() const { return m_credential; }
    void setCredential(const std::shared_ptr<CredentialImpl> &credential) { m_credential = credential; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }
    std::shared_ptr<TileCacheImpl> tileCache() const { return m_tileCache; }
    void setTileCache(const std::shared_ptr<TileCacheImpl> &tileCache) { m_tileCache = tileCache; }

    ElevationProbe probe(const ElevationPoint &point) override;

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override { ++m_loadRun; }

private:
    QUrl m_url;
    std::shared_ptr<CredentialImpl> m_credential;
    std::shared_ptr<ItemImpl> m_item;
    std::shared_ptr<TileCacheImpl> m_tileCache;
    // The cache's spatial reference as text, found when it loads.
    QString m_cacheWkt;
    int m_loadRun = 0;
};

} // namespace QGVImpl
