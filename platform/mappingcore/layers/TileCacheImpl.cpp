#include "TileCacheImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "TilePackage.h"

#include <QFileInfo>
#include <QGeoCoordinate>

#include <cmath>

namespace QGVImpl {

namespace {

constexpr double tileCacheEarthRadius = 6378137.0;

QPointF webMercator(double longitude, double latitude)
{
    const double lat = qBound(-85.05112878, latitude, 85.05112878) * M_PI / 180.0;
    return QPointF(tileCacheEarthRadius * longitude * M_PI / 180.0,
        tileCacheEarthRadius * std::log(std::tan(M_PI / 4.0 + lat / 2.0)));
}

} // namespace

TileCacheImpl::TileCacheImpl(const QString &path)
    : m_path(path)
{ }

TileCacheImpl::~TileCacheImpl() = default;

QByteArray TileCacheImpl::readTile(int level, int row, int column)
{
    if (!m_package || loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return QByteArray();
    const QByteArray tile = m_package->readTile(level, row, column, QByteArray(""));
    return tile;
}

void TileCacheImpl::loadContent(const LoadDone &done)
{
    const auto fail = [&done, this](const QString &reason) {
        m_package.reset();
        done(std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to load the tile cache %1: %2").arg(m_path, reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    };
    if (m_path.isEmpty())
        return fail(QStringLiteral("no path"));
    if (!QFileInfo::exists(m_path))
        return fail(QStringLiteral("no such file or folder"));
    m_package = std::make_unique<TilePackage>();
    if (!m_package->open(m_path))
        return fail(QStringLiteral("no readable tile package configuration"));
    const TilePackage &p = *m_package;
    if (p.m_TileCols <= 0 || p.m_TileRows <= 0 || p.m_TileCols > 8192 || p.m_TileRows > 8192)
        return fail(QStringLiteral("no usable tile size"));
    if (!std::isfinite(p.m_OriginX) || !std::isfinite(p.m_OriginY))
        return fail(QStringLiteral("no tile origin"));
    auto spatialReference = p.m_Wkid > 0
        ? std::make_shared<SpatialReferenceImpl>(p.m_Wkid)
        : (p.m_Wkt.isEmpty() ? nullptr : std::make_shared<SpatialReferenceImpl>(p.m_Wkt));
    auto info = std::make_shared<TileInfoImpl>();
    info->setTileWidth(p.m_TileCols);
    info->setTileHeight(p.m_TileRows);
    if (p.m_Dpi > 0)
        info->setDpi(p.m_Dpi);
    info->setFormat(TileInfoImpl::formatFromText(p.m_TileFormat));
    info->setOrigin(std::make_shared<PointImpl>(p.m_OriginX, p.m_OriginY, spatialReference));
    info->setSpatialReference(spatialReference);
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    double coarsest = 0.0;
    for (const auto &level : p.m_LevelsOfDetail) {
        if (!(level.resolution > 0) || !std::isfinite(level.resolution))
            continue;
        levels.append(std::make_shared<LevelOfDetailImpl>(level.level, level.resolution, level.scale));
        coarsest = qMax(coarsest, level.resolution);
    }
    if (levels.isEmpty())
        return fail(QStringLiteral("no level of detail with a resolution"));
    info->setLevelsOfDetail(levels);
    m_tileInfo = info;

    const QGeoRectangle extent = p.m_Extent;
    const bool mercator = p.m_Wkid == 3857 || p.m_Wkid == 102100;
    if (mercator && extent.isValid() && !extent.isEmpty()) {
        const QPointF lower = webMercator(extent.topLeft().longitude(), extent.bottomRight().latitude());
        const QPointF upper = webMercator(extent.bottomRight().longitude(), extent.topLeft().latitude());
        m_fullExtent
            = std::make_shared<EnvelopeImpl>(lower.x(), lower.y(), upper.x(), upper.y(), spatialReference);
    } else {
        m_fullExtent = std::make_shared<EnvelopeImpl>(p.m_OriginX, p.m_OriginY - p.m_TileRows * coarsest,
            p.m_OriginX + p.m_TileCols * coarsest, p.m_OriginY, spatialReference);
    }
    done(nullptr);
}

} // namespace QGVImpl
