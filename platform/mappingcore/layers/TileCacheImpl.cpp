#include "TileCacheImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "MbTilesFile.h"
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

TileCacheImpl::TileCacheImpl() = default;

TileCacheImpl::TileCacheImpl(const QString &path)
    : m_path(path)
{ }

TileCacheImpl::~TileCacheImpl() = default;

int TileCacheImpl::storageFormatOf(const QString &text)
{
    if (text.contains(QLatin1String("CompactV2"), Qt::CaseInsensitive))
        return 1;
    if (text.contains(QLatin1String("Compact"), Qt::CaseInsensitive))
        return 0;
    if (text.contains(QLatin1String("Exploded"), Qt::CaseInsensitive))
        return 2;
    return -1;
}

QByteArray TileCacheImpl::readTile(int level, int row, int column)
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return QByteArray();
    if (m_mbTiles)
        return m_mbTiles->readTile(level, row, column);
    if (m_package)
        return m_package->readTile(level, row, column, QByteArray(""));
    return QByteArray();
}

void TileCacheImpl::loadContent(const LoadDone &done)
{
    QString reason;
    bool loaded = false;
    if (m_path.isEmpty())
        reason = QStringLiteral("no path");
    else if (!QFileInfo::exists(m_path))
        reason = QStringLiteral("no such file or folder");
    else if (QFileInfo(m_path).isFile() && MbTilesFile::isSqliteFile(m_path))
        loaded = loadMbTiles(&reason);
    else
        loaded = loadPackage(&reason);
    if (!loaded) {
        m_package.reset();
        m_mbTiles.reset();
        return done(std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to load the tile cache %1: %2").arg(m_path, reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    }
    done(nullptr);
}

bool TileCacheImpl::loadMbTiles(QString *reason)
{
    m_mbTiles = std::make_unique<MbTilesFile>();
    if (!m_mbTiles->open(m_path, reason))
        return false;
    const QString format = m_mbTiles->value("format").trimmed().toLower();
    if (format == QLatin1String("pbf")) {
        *reason = QStringLiteral("it holds vector tiles");
        return false;
    }
    if (m_mbTiles->minZoom() < 0) {
        *reason = QStringLiteral("no tiles");
        return false;
    }
    const auto mercator = std::make_shared<SpatialReferenceImpl>(3857);
    constexpr double half = M_PI * tileCacheEarthRadius;
    auto info = std::make_shared<TileInfoImpl>();
    info->setTileWidth(256);
    info->setTileHeight(256);
    info->setDpi(96);
    info->setFormat(TileInfoImpl::formatFromText(
        format == QLatin1String("jpg") ? QStringLiteral("JPEG") : format.toUpper()));
    info->setOrigin(std::make_shared<PointImpl>(-half, half, mercator));
    info->setSpatialReference(mercator);
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    for (int zoom = m_mbTiles->minZoom(); zoom <= m_mbTiles->maxZoom(); ++zoom) {
        const double resolution = 2 * half / 256.0 / double(1 << zoom);
        levels.append(std::make_shared<LevelOfDetailImpl>(zoom, resolution, resolution * 96 / 0.0254));
    }
    info->setLevelsOfDetail(levels);
    m_tileInfo = info;

    const QStringList bounds = m_mbTiles->value("bounds").split(QLatin1Char(','));
    QVector<double> corners;
    for (const QString &text : bounds) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            corners.append(value);
    }
    if (corners.size() == 4 && corners[0] < corners[2] && corners[1] < corners[3]) {
        m_fullExtent = std::make_shared<EnvelopeImpl>(
            corners[0], corners[1], corners[2], corners[3], std::make_shared<SpatialReferenceImpl>(4326));
    } else {
        m_fullExtent = std::make_shared<EnvelopeImpl>(-half, -half, half, half, mercator);
    }
    m_antialiasing = false;
    m_cacheStorageFormat = -1;
    m_thumbnail = mbTilesThumbnail(corners.size() == 4 && corners[0] < corners[2] && corners[1] < corners[3]
            ? QPointF((corners[0] + corners[2]) / 2, (corners[1] + corners[3]) / 2)
            : QPointF());
    return true;
}

QImage TileCacheImpl::mbTilesThumbnail(QPointF centre) const
{
    // The file's own "center" (longitude, latitude, zoom) wins over the middle of its bounds.
    const QStringList stated = m_mbTiles->value("center").split(QLatin1Char(','));
    if (stated.size() >= 2) {
        bool longitudeOk = false;
        bool latitudeOk = false;
        const double longitude = stated[0].trimmed().toDouble(&longitudeOk);
        const double latitude = stated[1].trimmed().toDouble(&latitudeOk);
        if (longitudeOk && latitudeOk && std::isfinite(longitude) && std::isfinite(latitude))
            centre = QPointF(longitude, latitude);
    }
    const int zoom = m_mbTiles->minZoom();
    const double tiles = double(1 << zoom);
    const QPointF mercator = webMercator(qBound(-180.0, centre.x(), 180.0), centre.y());
    constexpr double half = M_PI * tileCacheEarthRadius;
    const int column
        = qBound(0, int(std::floor((mercator.x() + half) / (2 * half) * tiles)), (1 << zoom) - 1);
    const int row = qBound(0, int(std::floor((half - mercator.y()) / (2 * half) * tiles)), (1 << zoom) - 1);
    QByteArray tile = m_mbTiles->readTile(zoom, row, column);
    if (tile.isEmpty())
        tile = m_mbTiles->firstTile(zoom);
    return QImage::fromData(tile);
}

bool TileCacheImpl::loadPackage(QString *reason)
{
    m_package = std::make_unique<TilePackage>();
    const auto fail = [reason](const QString &text) {
        *reason = text;
        return false;
    };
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
    m_antialiasing = p.m_Antialiasing;
    m_cacheStorageFormat = storageFormatOf(p.m_StorageFormat);
    // The thumbnail is small; a package without one, or with one that is no image, has a null thumbnail.
    m_thumbnail = QImage::fromData(m_package->thumbnailData());
    return true;
}

} // namespace QGVImpl
