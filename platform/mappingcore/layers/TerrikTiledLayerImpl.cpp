/*
 * Loads a tiled map layer from a tile cache or a service and then fetches its tiles from the same
 * source. Both ways of loading hand their tiling and extent to applyTiling and end in loaded(),
 * which answers the load and asks for a redraw. m_loadingCache records the choice: while it is set
 * fetchTile reads from the cache, otherwise it sends requests to the URL. A timer that runs only
 * while the layer is loaded clears the tiles at each refresh interval.
 */
#include "TerrikTiledLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerSupport.h"
#include "ServiceRequest.h"
#include "TerrikSublayerImpl.h"
#include "TileCacheImpl.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

TerrikTiledLayerImpl::TerrikTiledLayerImpl()
    : m_sublayers(std::make_shared<TerrikSublayerListImpl>())
{
    m_refreshTimer.setSingleShot(false);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { clearTiles(); });
    // The timer follows the load status, so an interval set before loading takes effect once the
    // layer is loaded.
    connect(this, &LoadableImpl::loadStatusChanged, this, [this] { updateRefresh(); });
}

TerrikTiledLayerImpl::~TerrikTiledLayerImpl() = default;

QList<std::shared_ptr<TerrikSublayerImpl>> TerrikTiledLayerImpl::tiledSublayers() const
{
    return m_sublayers->elements();
}

void TerrikTiledLayerImpl::setRefreshInterval(unsigned long long interval)
{
    m_refreshInterval = interval;
    updateRefresh();
}

// Starting a running timer restarts its period, so a new interval counts from now. Larger values
// are capped: 3000000000 becomes 2147483647 milliseconds, a little under 25 days, where a plain
// cast to int would not keep the value.
void TerrikTiledLayerImpl::updateRefresh()
{
    // QTimer takes an int of milliseconds.
    if (m_refreshInterval > 0 && loadStatus() == LoadStatus::LoadStatusLoaded)
        m_refreshTimer.start(int(qMin<unsigned long long>(m_refreshInterval, 0x7fffffff)));
    else
        m_refreshTimer.stop();
}

void TerrikTiledLayerImpl::loadContent(const LoadDone &done)
{
    // A layer of a portal item loads from the service the item names.
    if (loadItemService(url(), done, [this, done](const QUrl &service) {
            // The item's service becomes the layer's URL and loading is entered again with the
            // same callback.
            setUrl(service);
            loadContent(done);
        }))
        return;
    if (m_tileCache) {
        // Reading goes on from this cache even if setTileCache() is given another one during or
        // after the load.
        m_loadingCache = m_tileCache;
        const auto cache = m_loadingCache;
        const auto finish = [this, done, cache](const std::shared_ptr<ErrorImpl> &error) {
            // The wait is over after one answer, so a later load of the same cache does not run
            // this callback again.
            disconnect(m_cacheConnection);
            if (error) {
                done(MapServiceLayerSupport::loadError(error->message()));
                return;
            }
            QString reason;
            if (!applyTiling(cache->tileInfo(), cache->fullExtent(), &reason)) {
                done(MapServiceLayerSupport::loadError(reason));
                return;
            }
            loaded(done);
        };
        // A cache that is already loaded needs no wait and is used at once.
        if (cache->loadStatus() == LoadStatus::LoadStatusLoaded) {
            finish(nullptr);
            return;
        }
        // Connected before the load is started, so that an answer given at once is not missed.
        m_cacheConnection = connect(cache.get(), &LoadableImpl::doneLoading, this, finish);
        if (cache->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
            cache->retryLoad();
        else
            cache->load();
        return;
    }
    if (url().isEmpty()) {
        done(MapServiceLayerSupport::loadError(
            QStringLiteral("The layer has no URL, item or tile cache to load from.")));
        return;
    }
    // A cache left from an earlier load would otherwise keep fetchTile from using the URL.
    m_loadingCache.reset();
    MapServiceLayerSupport::readDescription(
        this, this, [this, done](const MapServiceDescription &d, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                done(error);
                return;
            }
            const QString where = ServiceRequest::displayUrl(url());
            // Tile info that is missing and tile info that cannot be used both end the load, each
            // with its own reason in the message.
            if (!d.hasTileInfo || !d.tileInfoError.isEmpty()) {
                done(MapServiceLayerSupport::loadError(
                    QStringLiteral("Failed to load the map service %1: %2")
                        .arg(
                            where, d.hasTileInfo ? d.tileInfoError : QStringLiteral("it has no tile info"))));
                return;
            }
            m_mapServiceInfo = MapServiceLayerSupport::serviceInfo(url(), d);
            QString reason;
            if (!applyTiling(
                    MapServiceLayerSupport::tileInfo(d), MapServiceLayerSupport::fullExtent(d), &reason)) {
                done(MapServiceLayerSupport::loadError(reason));
                return;
            }
            // Properties set before loading are kept; the description only fills the empty ones.
            if (name().isEmpty())
                setName(d.mapName);
            if (description().isEmpty())
                setDescription(d.description);
            if (attribution().isEmpty())
                setAttribution(d.attribution);
            MapServiceLayerSupport::buildSublayers(d, m_mapServiceInfo, m_sublayers,
                [](qint64 id) { return std::make_shared<TerrikTiledSublayerImpl>(id); });
            loaded(done);
        });
}

void TerrikTiledLayerImpl::loaded(const LoadDone &done)
{
    // The load is answered before the redraw is asked for, so listeners to drawingChanged come
    // after the load's callback.
    done(nullptr);
    emit drawingChanged();
}

// Reports each outcome as tile data, no data or an error for the key, whichever source is in use.
void TerrikTiledLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    if (m_loadingCache) {
        const QByteArray tile = m_loadingCache->readTile(key->level(), key->row(), key->column());
        // A null array is a failed read and an empty one is a tile without data. A null QByteArray
        // is also empty, so null has to be tested first.
        if (tile.isNull())
            setTileError(
                key, QStringLiteral("Failed to read tile %1 of %2").arg(key->text(), m_loadingCache->path()));
        else if (tile.isEmpty())
            setNoDataTile(key);
        else
            setTileData(key, tile);
        return;
    }
    QUrl tileUrl = url();
    QString path = tileUrl.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Only the path changes, so a query in the layer's URL stays. For the path /maps/roads, level
    // 3, row 5 and column 2 give /maps/roads/tiles/3/5/2.
    tileUrl.setPath(
        path + QStringLiteral("tiles/%1/%2/%3").arg(key->level()).arg(key->row()).arg(key->column()));
    ServiceRequest::get(
        this, tileUrl, this, 32 * 1024 * 1024, [this, key](const ServiceRequest::Answer &answer) {
            // Tested before ok(), so that an absent tile counts as no data and not as an error.
            if (answer.httpStatus == 404)
                setNoDataTile(key);
            else if (!answer.ok())
                setTileError(key, answer.error);
            else if (answer.body.isEmpty())
                setNoDataTile(key);
            else
                setTileData(key, answer.body);
        });
}

} // namespace QGVImpl
