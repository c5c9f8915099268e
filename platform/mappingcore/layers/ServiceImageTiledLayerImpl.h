#pragma once

#include "ImageTiledLayerImpl.h"
#include "RemoteResourceImpl.h"

#include <QUrl>

namespace QGVImpl {

// A tiled layer whose tiles come from URLs that someone else names: each missing tile is asked for through
// tileUrlRequest and answered with setTileUrl. The layer then fetches the URL: an empty one is a tile
// without data; a local file is read (missing: no data; unreadable: an error); http and https go through
// the core's request layer with the layer's credential and configuration, where 404 means no data. Any
// other scheme is a tile error.
class ServiceImageTiledLayerImpl : public ImageTiledLayerImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    // The largest tile answer taken.
    static constexpr qint64 MaximumTileBytes = 32 * 1024 * 1024;

    ServiceImageTiledLayerImpl();
    ~ServiceImageTiledLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeServiceImageTiledLayer;
    }

    void setTileUrl(const std::shared_ptr<TileKeyImpl> &key, const QUrl &url);

signals:
    void tileUrlRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key);

protected:
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;
    // Fetches a tile from a URL as above and answers it.
    void fetchTileUrl(const std::shared_ptr<TileKeyImpl> &key, const QUrl &url);
};

} // namespace QGVImpl
