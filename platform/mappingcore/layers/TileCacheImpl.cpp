/*
 * Opens a tile cache, either an MBTiles database or a tile package, and reads tiles from it.
 * Loading has two steps: a worker opens the file and decodes a thumbnail, then a callback takes
 * the opened reader over and derives tiling, extent and storage format from its metadata. At most
 * one of the two readers is set, and tile reads go to that one, but only once the load status is
 * loaded.
 */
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
#include <QVector>

#include <cmath>

namespace QGVImpl {

namespace {

constexpr double tileCacheEarthRadius = 6378137.0;

// Degrees to Web Mercator metres on a sphere. The latitude is clamped because y grows without
// limit towards the poles; at the clamp it about equals the x of longitude 180, 20037508, which
// makes the world a square.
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

// The order matters: a text with "CompactV2" also contains "Compact", so the longer word has to be
// tested first. An unknown or empty text gives -1.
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

namespace {

// What the worker hands back. An empty reason means the file was opened; a reader can be set next
// to a reason when opening it failed, so the reason has to be looked at first.
struct OpenedCache
{
    QString reason;
    std::unique_ptr<MbTilesFile> mbTiles;
    std::unique_ptr<TilePackage> package;
    QImage thumbnail;
};

// The corners of an MBTiles file's "bounds" (west, south, east, north), when it states usable ones.
QVector<double> mbTilesBounds(const MbTilesFile &file)
{
    QVector<double> corners;
    for (const QString &text : file.value("bounds").split(QLatin1Char(','))) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            corners.append(value);
    }
    // Four numbers are needed, with west below east and south below north. Bounds across the
    // antimeridian, such as 170 to -170, therefore count as unusable, and callers get an empty
    // list.
    if (corners.size() != 4 || !(corners[0] < corners[2]) || !(corners[1] < corners[3]))
        corners.clear();
    return corners;
}

// The tile at the file's "center" (longitude, latitude, zoom), else at the middle of its bounds, else the
// first tile of its coarsest level.
QImage mbTilesThumbnail(MbTilesFile &file)
{
    const QVector<double> corners = mbTilesBounds(file);
    QPointF centre = corners.isEmpty()
        ? QPointF()
        : QPointF((corners[0] + corners[2]) / 2, (corners[1] + corners[3]) / 2);
    const QStringList stated = file.value("center").split(QLatin1Char(','));
    // Only longitude and latitude are taken from the stated centre; the tile comes from the file's
    // lowest zoom whatever zoom is stated.
    if (stated.size() >= 2) {
        bool longitudeOk = false;
        bool latitudeOk = false;
        const double longitude = stated[0].trimmed().toDouble(&longitudeOk);
        const double latitude = stated[1].trimmed().toDouble(&latitudeOk);
        if (longitudeOk && latitudeOk && std::isfinite(longitude) && std::isfinite(latitude))
            centre = QPointF(longitude, latitude);
    }
    const int zoom = file.minZoom();
    if (zoom < 0)
        return QImage();
    const double tiles = double(1 << zoom);
    const QPointF mercator = webMercator(qBound(-180.0, centre.x(), 180.0), centre.y());
    constexpr double half = M_PI * tileCacheEarthRadius;
    // The share of the world's width times the tiles per side: at zoom 2, longitude 0 gives 0.5 *
    // 4, column 2. Longitude 180 would give 4, one past the end, hence the bound. Rows count down
    // from the north edge, so y is subtracted.
    const int column
        = qBound(0, int(std::floor((mercator.x() + half) / (2 * half) * tiles)), (1 << zoom) - 1);
    const int row = qBound(0, int(std::floor((half - mercator.y()) / (2 * half) * tiles)), (1 << zoom) - 1);
    QByteArray tile = file.readTile(zoom, row, column);
    // The lowest zoom may lack the tile at the centre, so a tile that does exist stands in.
    if (tile.isEmpty())
        tile = file.firstTile(zoom);
    return QImage::fromData(tile);
}

// On a worker: the file opened, its metadata and thumbnail read, or why not.
OpenedCache openCache(const QString &path, const TaskCancel &cancel)
{
    OpenedCache opened;
    if (path.isEmpty()) {
        opened.reason = QStringLiteral("no path");
    } else if (!QFileInfo::exists(path)) {
        opened.reason = QStringLiteral("no such file or folder");
    } else if (QFileInfo(path).isFile() && MbTilesFile::isSqliteFile(path)) {
        opened.mbTiles = std::make_unique<MbTilesFile>();
        if (opened.mbTiles->open(path, &opened.reason, &cancel))
            opened.thumbnail = mbTilesThumbnail(*opened.mbTiles);
    } else {
        // Whatever is not an SQLite file lands here, folders included.
        opened.package = std::make_unique<TilePackage>();
        if (!opened.package->open(path))
            opened.reason = QStringLiteral("no readable tile package configuration");
        else
            // The thumbnail is small; a package without one, or with one that is no image, has a null one.
            opened.thumbnail = QImage::fromData(opened.package->thumbnailData());
    }
    return opened;
}

} // namespace

void TileCacheImpl::loadContent(const LoadDone &done)
{
    const QString path = m_path;
    // The worker gets a copy of the path and touches no member. The members change only in the
    // second function, which returns null for success or the error for a failed load.
    loadOnWorker<OpenedCache>(
        done, [path](const TaskCancel &cancel) { return openCache(path, cancel); },
        [this](OpenedCache &opened) -> std::shared_ptr<ErrorImpl> {
            QString reason = opened.reason;
            // The readers move in first because loadMbTiles and loadPackage read their metadata
            // through these members. On failure both are dropped again.
            m_mbTiles = std::move(opened.mbTiles);
            m_package = std::move(opened.package);
            const bool loaded
                = reason.isEmpty() && (m_mbTiles ? loadMbTiles(&reason) : m_package && loadPackage(&reason));
            if (!loaded) {
                m_package.reset();
                m_mbTiles.reset();
                return std::make_shared<ErrorImpl>(
                    QStringLiteral("Failed to load the tile cache %1: %2").arg(m_path, reason),
                    Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString());
            }
            m_thumbnail = opened.thumbnail;
            return nullptr;
        });
}

bool TileCacheImpl::loadMbTiles(QString *reason)
{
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
        // The world's width over 256 pixels at zoom 0, about 156543 metres per pixel, halved with
        // each zoom. The scale follows from 96 dots per inch and 0.0254 metres per inch, about
        // 1:591658711 at zoom 0.
        const double resolution = 2 * half / 256.0 / double(1 << zoom);
        levels.append(std::make_shared<LevelOfDetailImpl>(zoom, resolution, resolution * 96 / 0.0254));
    }
    info->setLevelsOfDetail(levels);
    m_tileInfo = info;

    const QVector<double> corners = mbTilesBounds(*m_mbTiles);
    // Stated bounds stay in degrees (4326) although the tiling is in 3857, so users of the extent
    // must heed its own spatial reference. Without bounds it is the whole Mercator square.
    if (!corners.isEmpty()) {
        m_fullExtent = std::make_shared<EnvelopeImpl>(
            corners[0], corners[1], corners[2], corners[3], std::make_shared<SpatialReferenceImpl>(4326));
    } else {
        m_fullExtent = std::make_shared<EnvelopeImpl>(-half, -half, half, half, mercator);
    }
    m_antialiasing = false;
    m_cacheStorageFormat = -1;
    return true;
}

// The checks that can fail come before the first member is set, so a refused package leaves tiling
// and extent as they were.
bool TileCacheImpl::loadPackage(QString *reason)
{
    const auto fail = [reason](const QString &text) {
        *reason = text;
        return false;
    };
    const TilePackage &p = *m_package;
    if (p.m_TileCols <= 0 || p.m_TileRows <= 0 || p.m_TileCols > 8192 || p.m_TileRows > 8192)
        return fail(QStringLiteral("no usable tile size"));
    if (!std::isfinite(p.m_OriginX) || !std::isfinite(p.m_OriginY))
        return fail(QStringLiteral("no tile origin"));
    // The numeric id wins over the text form. With neither, the reference is null and goes as such
    // into the tiling, its origin and the extent.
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
        // Written as a negation so that NaN is skipped too, along with zero and negative
        // resolutions. One bad level does not fail the load as long as another is usable.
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
    // The package's extent is in degrees and webMercator projects to this reference only, so other
    // references take the fallback below.
    const bool mercator = p.m_Wkid == 3857 || p.m_Wkid == 102100;
    if (mercator && extent.isValid() && !extent.isEmpty()) {
        const QPointF lower = webMercator(extent.topLeft().longitude(), extent.bottomRight().latitude());
        const QPointF upper = webMercator(extent.bottomRight().longitude(), extent.topLeft().latitude());
        m_fullExtent
            = std::make_shared<EnvelopeImpl>(lower.x(), lower.y(), upper.x(), upper.y(), spatialReference);
    } else {
        // One tile at the coarsest level, right and down from the origin. With 256 pixels at
        // 156543.03 per pixel, that is about 40075016 units each way, the whole world in Web
        // Mercator.
        m_fullExtent = std::make_shared<EnvelopeImpl>(p.m_OriginX, p.m_OriginY - p.m_TileRows * coarsest,
            p.m_OriginX + p.m_TileCols * coarsest, p.m_OriginY, spatialReference);
    }
    m_antialiasing = p.m_Antialiasing;
    m_cacheStorageFormat = storageFormatOf(p.m_StorageFormat);
    return true;
}

} // namespace QGVImpl
