/*
 * Serves heights from a local tile cache, one encoded tile per query. Loading loads the cache and
 * settles its spatial reference as well-known text, which probe needs to project the point. From
 * there probe takes the finest level, works out row and column and reads that tile, returning it
 * undecoded with its extent so that the decoding falls to the query's worker.
 */
#include "TerrikTiledElevationSourceImpl.h"

#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "LoadableImpl.h"
#include "PointImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"
#include "TileCacheImpl.h"
#include "TileInfoImpl.h"

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;
using Qelvo::TerrikRuntime::LoadStatus;

TerrikTiledElevationSourceImpl::TerrikTiledElevationSourceImpl()
    : ElevationSourceImpl(Type::TerrikTiled)
{ }

TerrikTiledElevationSourceImpl::TerrikTiledElevationSourceImpl(const QUrl &url)
    : TerrikTiledElevationSourceImpl()
{
    m_url = url;
}

TerrikTiledElevationSourceImpl::~TerrikTiledElevationSourceImpl() = default;

void TerrikTiledElevationSourceImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_loadRun;
    if (!m_tileCache) {
        // The user info and query of a URL can carry a login or token, so they are kept out of the
        // error message.
        const QString what = !m_url.isEmpty()
            ? QStringLiteral("the URL %1")
                  .arg(m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))
            : m_item ? QStringLiteral("a portal item")
                     : QStringLiteral("nothing");
        return done(std::make_shared<ErrorImpl>(
            QStringLiteral(
                "A tiled elevation source of %1 cannot load: this core reads heights only from local "
                "tile caches and rasters.")
                .arg(what),
            m_url.isEmpty() ? ExtendedErrorType::ExtendedErrorTypeFileIOError
                            : ExtendedErrorType::ExtendedErrorTypeNetworkError,
            QString()));
    }
    // The callback holds this copy, so it checks the very cache that was loaded, even if the
    // member has changed since.
    const auto cache = m_tileCache;
    LoadableImpl::loadAll(this, { cache }, [this, run, cache, done] {
        if (run != m_loadRun)
            return;
        if (cache->loadStatus() != LoadStatus::LoadStatusLoaded) {
            const auto reason = cache->loadError();
            return done(std::make_shared<ErrorImpl>(QStringLiteral("The tile cache failed to load: %1")
                                                        .arg(reason ? reason->message() : QString()),
                ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        }
        const auto spatialReference = cache->tileInfo() ? cache->tileInfo()->spatialReference() : nullptr;
        // Cleared first so that a reload cannot keep the previous cache's text. The code is tried
        // before the text, which serves when the code is missing or yields nothing.
        m_cacheWkt.clear();
        if (spatialReference && spatialReference->wkid() > 0)
            m_cacheWkt = ProjContext::wkt(ProjContext::crsFromCode(spatialReference->wkid()).get());
        if (m_cacheWkt.isEmpty() && spatialReference)
            m_cacheWkt = spatialReference->wkText();
        if (m_cacheWkt.isEmpty()) {
            return done(std::make_shared<ErrorImpl>(
                QStringLiteral("The tile cache %1 has no spatial reference.").arg(cache->path()),
                ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        }
        done(nullptr);
    });
}

// Returning a probe without a tile means no heights here, and the surface goes on to its next
// source. The tile is read on the calling thread.
ElevationProbe TerrikTiledElevationSourceImpl::probe(const ElevationPoint &point)
{
    ElevationProbe probe;
    const auto info = m_tileCache ? m_tileCache->tileInfo() : nullptr;
    if (!info || !info->origin() || m_cacheWkt.isEmpty())
        return probe;
    std::shared_ptr<LevelOfDetailImpl> finest;
    // The smallest resolution is the finest level; all levels are compared, so their order does
    // not matter.
    for (const auto &level : info->levelsOfDetail()) {
        if (level && (!finest || level->resolution() < finest->resolution()))
            finest = level;
    }
    double x = 0.0;
    double y = 0.0;
    if (!finest || !projectElevationPoint(point, m_cacheWkt, &x, &y))
        return probe;
    // Size on the ground: 256 pixels at a resolution of 10 make 2560 units.
    const double tileWidth = info->tileWidth() * finest->resolution();
    const double tileHeight = info->tileHeight() * finest->resolution();
    // Columns grow to the right of the origin and rows downwards, hence the swapped subtraction
    // for y. With origin (0, 10000), tiles of 2560 units and the point (3000, 7000), both column
    // and row are floor(1.17) = 1.
    const double column = std::floor((x - info->origin()->x()) / tileWidth);
    const double row = std::floor((info->origin()->y() - y) / tileHeight);
    // Negated as a whole so that NaN, which fails every comparison, is turned away too. The upper
    // bound keeps both values within int for the casts below.
    if (!(column >= 0 && row >= 0 && column < 1e9 && row < 1e9))
        return probe;
    probe.tile = m_tileCache->readTile(finest->level(), int(row), int(column));
    if (probe.tile.isEmpty())
        return probe;
    probe.hasTile = true;
    // In the example above, column 1 and row 1 give left 2560, top 7440, right 5120 and bottom
    // 4880, which hold the point.
    const double left = info->origin()->x() + column * tileWidth;
    const double top = info->origin()->y() - row * tileHeight;
    probe.tileExtent = { { left, top, left + tileWidth, top - tileHeight } };
    probe.tileWkt = m_cacheWkt;
    return probe;
}

} // namespace QGVImpl
