/*
 * Loads a vector tile layer in two stages, first the tiling from a cache or a service and then the
 * style, and draws it from decoded tiles kept in memory. picture() builds its answer from the
 * tiles at hand and queues the absent ones; fetchTile gets them, settle decodes them and prepares
 * their paths for the style, and drawingChanged leads to a new picture. Each load or cancel raises
 * m_generation, and a load or tile answer that carries an older number is dropped. tileFeatures
 * reads a tile separately to find features at a point.
 */
#include "TerrikVectorTiledLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "ItemResourceCacheImpl.h"
#include "LevelOfDetailImpl.h"
#include "MapServiceLayerSupport.h"
#include "PointImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "VectorTile.h"
#include "VectorTileCacheImpl.h"
#include "VectorTileFeatures.h"
#include "VectorTileSourceInfoImpl.h"
#include "VectorTileStyleImpl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

// A decoded tile made ready for one style: per style entry, the paths (fill, line) or points (circle) of the
// features it draws, in units of 1/TileUnits of the tile's side, y downwards.
struct VectorTileDrawing
{
    // One unit for all layers of a tile, so that layers with different extents can share a path.
    static constexpr double TileUnits = 4096.0;
    // Both lists have one element per style entry, at the entry's own index, so a drawing may only
    // be painted with the entries it was prepared for.
    QVector<QPainterPath> paths;
    QVector<QVector<QPointF>> points;
};

namespace {

// The limit for one tile's answer, 33554432 bytes, both for drawing and for feature lookups.
constexpr qint64 MaximumVectorTileBytes = 32 * 1024 * 1024;

// Collects everything an entry draws from all layers and features of the tile, so that painting
// needs neither the decoded tile nor the layer filter.
std::shared_ptr<const VectorTileDrawing> prepareVectorTileDrawing(
    const VectorTile &tile, const VectorTileDrawStyle &style)
{
    using Type = VectorTileDrawStyle::Type;
    using Geometry = VectorTile::GeometryType;
    auto drawing = std::make_shared<VectorTileDrawing>();
    drawing->paths.resize(style.entries.size());
    drawing->points.resize(style.entries.size());
    for (int e = 0; e < style.entries.size(); ++e) {
        const VectorTileDrawStyle::Entry &entry = style.entries.at(e);
        QPainterPath &path = drawing->paths[e];
        // With the winding rule, overlapping polygons of one path stay filled where the default
        // odd-even rule would cut them out, while rings running the opposite way still make holes.
        path.setFillRule(Qt::WindingFill);
        for (const VectorTile::Layer &layer : tile.layers) {
            if (!entry.appliesTo(layer.name))
                continue;
            // A layer with an extent of 512 gets the scale 8, so its point (100, 50) becomes (800,
            // 400) in drawing units.
            const double scale = VectorTileDrawing::TileUnits / layer.extent;
            for (const VectorTile::Feature &feature : layer.features) {
                // A line entry also takes polygons, whose outlines it strokes. Fills take polygons
                // only, and circles take points only.
                const bool wanted = entry.type == Type::Fill ? feature.type == Geometry::Polygon
                    : entry.type == Type::Line
                    ? feature.type == Geometry::LineString || feature.type == Geometry::Polygon
                    : feature.type == Geometry::Point;
                if (!wanted)
                    continue;
                // partEnds holds the index after each part's last point: the ends 3 and 7 mean
                // points 0 to 2 and points 3 to 6.
                int start = 0;
                for (const int end : feature.partEnds) {
                    if (entry.type == Type::Circle) {
                        for (int i = start; i < end; ++i)
                            drawing->points[e].append(QPointF(feature.points.at(i)) * scale);
                    } else if (end > start) {
                        // Reached only for a part with at least one point, since an empty part has
                        // no start to move to.
                        path.moveTo(QPointF(feature.points.at(start)) * scale);
                        for (int i = start + 1; i < end; ++i)
                            path.lineTo(QPointF(feature.points.at(i)) * scale);
                        // A ring is joined back to its first point so that its stroked outline has
                        // no gap; line strings stay open.
                        if (feature.type == Geometry::Polygon)
                            path.closeSubpath();
                    }
                    start = end;
                }
            }
        }
    }
    return drawing;
}

// A finished picture that does not depend on the layer any more: it has its own style entries and
// shares ownership of the drawings, so the layer can evict tiles or load again while the picture
// is in use.
class VectorTilePicture : public LayerPicture
{
public:
    struct Piece
    {
        QRectF target; // map units: xmin, ymin as left, bottom
        std::shared_ptr<const VectorTileDrawing> drawing;
    };

    VectorTilePicture(QVector<Piece> pieces, QList<VectorTileDrawStyle::Entry> entries)
        : m_pieces(std::move(pieces))
        , m_entries(std::move(entries))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        using Type = VectorTileDrawStyle::Type;
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Entries are the outer loop so that one entry is painted on all tiles before the next.
        // With the tiles outside, a neighbour's fills could cover lines already drawn at the
        // border.
        for (int e = 0; e < m_entries.size(); ++e) {
            const VectorTileDrawStyle::Entry &entry = m_entries.at(e);
            for (const Piece &piece : m_pieces) {
                const QRectF target = view.toPixels(
                    piece.target.left(), piece.target.top(), piece.target.right(), piece.target.bottom());
                // Maps drawing units to pixels: for a target 512 pixels wide the factor is 0.125,
                // so x = 4096 lands 512 pixels right of the target's left edge.
                const QTransform toPixels(target.width() / VectorTileDrawing::TileUnits, 0, 0,
                    target.height() / VectorTileDrawing::TileUnits, target.left(), target.top());
                // Clip, pen and transform are set per piece, so they are restored before the next
                // one.
                painter.save();
                // Geometry can run past the tile's edge and would be drawn again over the
                // neighbour. The clip is set before the transform because the target is in pixels.
                painter.setClipRect(target, Qt::IntersectClip);
                if (entry.type == Type::Circle) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(entry.color);
                    const double radius = entry.radius * view.ratio;
                    // Only the centre goes through the transform, so the radius stays in pixels at
                    // any tile size.
                    for (const QPointF &point : piece.drawing->points.at(e))
                        painter.drawEllipse(toPixels.map(point), radius, radius);
                } else {
                    const QPainterPath &path = piece.drawing->paths.at(e);
                    if (!path.isEmpty()) {
                        // Combined with the painter's present transform instead of replacing it,
                        // so that one set by the caller still holds.
                        painter.setTransform(toPixels, true);
                        if (entry.type == Type::Fill) {
                            painter.fillPath(path, entry.color);
                        } else {
                            QPen pen(entry.color, entry.width * view.ratio);
                            // A cosmetic pen keeps its width in pixels. Otherwise the transform
                            // would scale it too, and a width of 2 on a 512 pixel tile would
                            // shrink to 0.25.
                            pen.setCosmetic(true);
                            painter.strokePath(path, pen);
                        }
                    }
                }
                painter.restore();
            }
        }
    }

private:
    QVector<Piece> m_pieces;
    QList<VectorTileDrawStyle::Entry> m_entries;
};

std::shared_ptr<ErrorImpl> vectorTileLoadError(const QString &message)
{
    return MapServiceLayerSupport::loadError(message);
}

// The point must not be null, as its coordinates are read directly.
QJsonObject vectorTilePointJson(const std::shared_ptr<PointImpl> &point)
{
    return { { QStringLiteral("type"), QStringLiteral("point") }, { QStringLiteral("x"), point->x() },
        { QStringLiteral("y"), point->y() } };
}

// Runs then once the dependency has loaded, loading it (again after a failure) when it has not.
void afterVectorTileDependency(QObject *context, QMetaObject::Connection &connection,
    LoadableImpl *dependency, const std::function<void(const std::shared_ptr<ErrorImpl> &)> &then)
{
    // Ends an earlier wait that used the same handle, so that at most one dependency is waited for
    // through it.
    QObject::disconnect(connection);
    if (dependency->loadStatus() == LoadStatus::LoadStatusLoaded) {
        then(nullptr);
        return;
    }
    // The callback needs the handle's address, because the connection is assigned only after
    // connect() returns. The handle must therefore outlive the connection.
    auto *held = &connection;
    connection = QObject::connect(dependency, &LoadableImpl::doneLoading, context,
        [held, then](const std::shared_ptr<ErrorImpl> &error) {
            // Disconnected before then() runs, because then() may wait for the next dependency
            // through the same handle, as the style does after the tile cache. Doing it afterwards
            // would cut that new wait.
            QObject::disconnect(*held);
            then(error);
        });
    // The connection is already in place here, so an answer given during the call is received.
    if (dependency->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        dependency->retryLoad();
    else
        dependency->load();
}

} // namespace

TerrikVectorTiledLayerImpl::TerrikVectorTiledLayerImpl() = default;

TerrikVectorTiledLayerImpl::~TerrikVectorTiledLayerImpl()
{
    // The callback uses members of this object, and QObject's own destructor would drop the
    // connection only after those members are gone.
    disconnect(m_dependencyConnection);
}

void TerrikVectorTiledLayerImpl::cancelContent()
{
    // Callbacks still under way hold the old number, so they return without touching the layer or
    // calling done.
    ++m_generation;
}

void TerrikVectorTiledLayerImpl::loadContent(const LoadDone &done)
{
    // Everything taken from an earlier load is dropped first, so a reload cannot mix an old style
    // or grid with new tiles.
    ++m_generation;
    m_sourceInfo.reset();
    m_style.reset();
    m_tileInfo.reset();
    m_loadingCache.reset();
    m_tilesUrl = QUrl();
    // Prepared drawings fit only the style they were made for, so they cannot be kept for the next
    // one.
    m_tiles.clear();
    m_toFetch.clear();
    m_drawStyle = VectorTileDrawStyle();
    // takeStyle derives an extent only when there is none, so one left from an earlier load would
    // hide the new source's.
    setFullExtentInternal(nullptr);
    // A layer of a portal item loads from the service the item names.
    if (loadItemService(url(), done, [this, done](const QUrl &service) {
            setUrl(service);
            loadContent(done);
        }))
        return;
    if (m_vectorTileCache) {
        loadFromCache(done);
        return;
    }
    if (url().isEmpty()) {
        done(vectorTileLoadError(
            QStringLiteral("The layer has no URL, item or vector tile cache to load from.")));
        return;
    }
    loadFromService(done);
}

void TerrikVectorTiledLayerImpl::loadFromCache(const LoadDone &done)
{
    const auto cache = m_vectorTileCache;
    afterVectorTileDependency(this, m_dependencyConnection, cache.get(),
        [this, cache, done, generation = m_generation](const auto &error) {
            // A newer load or a cancel has taken over, so this answer must not call done or change
            // the members.
            if (generation != m_generation)
                return;
            if (error) {
                done(vectorTileLoadError(error->message()));
                return;
            }
            const auto info = cache->sourceInfo();
            // The origin and the levels make up the grid, and takeStyle reads the origin without a
            // check, so a cache lacking either is refused here.
            if (!info || !info->origin() || info->levelsOfDetail().isEmpty()) {
                done(vectorTileLoadError(
                    QStringLiteral("The vector tile cache %1 has no levels to draw.").arg(cache->path())));
                return;
            }
            // The grid is put together from the source info, with square tiles of CacheTileSize.
            // No full extent is set on this way, so takeStyle derives it from the grid.
            auto tiling = std::make_shared<TileInfoImpl>();
            tiling->setTileWidth(CacheTileSize);
            tiling->setTileHeight(CacheTileSize);
            tiling->setOrigin(info->origin());
            tiling->setSpatialReference(info->spatialReference());
            tiling->setLevelsOfDetail(info->levelsOfDetail());
            m_tileInfo = tiling;
            m_sourceInfo = info;
            // Set only once the cache has proved usable; from here on tiles are read from it and
            // not requested.
            m_loadingCache = cache;
            loadStyle(done);
        });
}

void TerrikVectorTiledLayerImpl::loadFromService(const LoadDone &done)
{
    MapServiceLayerSupport::readDescription(this, this,
        [this, done, generation = m_generation](
            const MapServiceDescription &d, const std::shared_ptr<ErrorImpl> &error) {
            if (generation != m_generation)
                return;
            if (error) {
                done(error);
                return;
            }
            const auto tiling = MapServiceLayerSupport::tileInfo(d);
            // The checks below rely on this one, since the origin and levels of the tiling are
            // read without further tests.
            if (!tiling || !tiling->isUsable()) {
                done(vectorTileLoadError(
                    QStringLiteral("Failed to load the vector tile service %1: %2")
                        .arg(ServiceRequest::displayUrl(url()),
                            d.hasTileInfo ? d.tileInfoError : QStringLiteral("it has no tile info"))));
                return;
            }
            m_tileInfo = tiling;
            // Kept apart from url(), so that changing the layer's URL later does not redirect the
            // tile requests of this load.
            m_tilesUrl = url();
            // The source info is made by writing the description as JSON and parsing it with
            // fromJson, so the service's values go through the same reader as any other source
            // info JSON.
            QJsonObject info { { QStringLiteral("url"), url().toString() },
                { QStringLiteral("name"), d.mapName },
                { QStringLiteral("origin"), vectorTilePointJson(tiling->origin()) } };
            if (!d.defaultStyleUrl.isEmpty()) {
                // Relative to the service as a folder: "style.json" of <url> is <url>/style.json.
                QUrl base = url();
                // Without the closing slash the last part of the path would be replaced:
                // style.json against /maps/world would resolve to /maps/style.json.
                if (!base.path().endsWith(QLatin1Char('/')))
                    base.setPath(base.path() + QLatin1Char('/'));
                info.insert(
                    QStringLiteral("defaultStyleUrl"), base.resolved(QUrl(d.defaultStyleUrl)).toString());
            }
            // Without a positive id no spatial reference is written into the source info.
            if (d.wkid > 0)
                info.insert(
                    QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), d.wkid } });
            if (d.hasFullExtent) {
                info.insert(QStringLiteral("fullExtent"),
                    QJsonObject { { QStringLiteral("type"), QStringLiteral("envelope") },
                        { QStringLiteral("xmin"), d.xMin }, { QStringLiteral("ymin"), d.yMin },
                        { QStringLiteral("xmax"), d.xMax }, { QStringLiteral("ymax"), d.yMax } });
            }
            QJsonArray levels;
            for (const auto &level : tiling->levelsOfDetail()) {
                levels.append(QJsonObject { { QStringLiteral("level"), level->level() },
                    { QStringLiteral("resolution"), level->resolution() },
                    { QStringLiteral("scale"), level->scale() } });
            }
            info.insert(QStringLiteral("levelsOfDetail"), levels);
            m_sourceInfo = VectorTileSourceInfoImpl::fromJson(
                QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
            // When the description has no extent it stays unset, and takeStyle falls back to the
            // grid's.
            if (d.hasFullExtent)
                setFullExtentInternal(MapServiceLayerSupport::fullExtent(d));
            if (name().isEmpty())
                setName(d.mapName);
            if (description().isEmpty())
                setDescription(d.description);
            if (attribution().isEmpty())
                setAttribution(d.attribution);
            loadStyle(done);
        });
}

// Looks for the style in the item resource cache first, then at the source's default style URL,
// and uses the plain style when there is neither. The tiling must be set before, because takeStyle
// finishes the load with it.
void TerrikVectorTiledLayerImpl::loadStyle(const LoadDone &done)
{
    if (m_itemResourceCache) {
        const auto resources = m_itemResourceCache;
        afterVectorTileDependency(this, m_dependencyConnection, resources.get(),
            [this, resources, done, generation = m_generation](const auto &error) {
                if (generation != m_generation)
                    return;
                if (error) {
                    done(vectorTileLoadError(error->message()));
                    return;
                }
                const QString path = QDir(resources->path()).filePath(QStringLiteral("style.json"));
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) {
                    done(vectorTileLoadError(
                        QStringLiteral("The item resource cache %1 has no readable style.json: %2")
                            .arg(resources->path(), file.errorString())));
                    return;
                }
                // The size is checked before reading, so that an oversized file is not brought
                // into memory.
                if (file.size() > VectorTileDrawStyle::MaximumBytes) {
                    done(vectorTileLoadError(
                        QStringLiteral("Failed to read the vector tile style %1: it has more than %2 bytes")
                            .arg(path)
                            .arg(VectorTileDrawStyle::MaximumBytes)));
                    return;
                }
                takeStyle(file.readAll(), QUrl::fromLocalFile(path), done);
            });
        return;
    }
    const QUrl styleUrl = m_sourceInfo ? m_sourceInfo->defaultStyleUrl() : QUrl();
    if (styleUrl.isEmpty()) {
        m_drawStyle = VectorTileDrawStyle::plain();
        // The empty URL tells takeStyle that m_drawStyle is already set and there is nothing to
        // parse.
        takeStyle(QByteArray(), QUrl(), done);
        return;
    }
    // A service's description names the style: only services are asked, never the local disk.
    const QString scheme = styleUrl.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        done(vectorTileLoadError(
            QStringLiteral("Failed to load the vector tile style %1: only http and https are supported")
                .arg(ServiceRequest::displayUrl(styleUrl))));
        return;
    }
    ServiceRequest::get(this, styleUrl, this, VectorTileDrawStyle::MaximumBytes,
        [this, styleUrl, done, generation = m_generation](const ServiceRequest::Answer &answer) {
            if (generation != m_generation)
                return;
            if (!answer.ok()) {
                done(vectorTileLoadError(QStringLiteral("Failed to load the vector tile style %1: %2")
                                             .arg(ServiceRequest::displayUrl(styleUrl), answer.error)));
                return;
            }
            takeStyle(answer.body, styleUrl, done);
        });
}

// The last step of each successful load. A style that cannot be read fails the load before the
// spatial reference or the extent is touched.
void TerrikVectorTiledLayerImpl::takeStyle(const QByteArray &json, const QUrl &where, const LoadDone &done)
{
    if (!where.isEmpty()) {
        QString error;
        if (!VectorTileDrawStyle::read(json, &m_drawStyle, &error)) {
            done(vectorTileLoadError(
                QStringLiteral("Failed to read the vector tile style %1: %2")
                    .arg(where.isLocalFile() ? where.toLocalFile() : ServiceRequest::displayUrl(where),
                        error)));
            return;
        }
        // Made only for a style that was read from somewhere, so m_style stays null for the plain
        // one.
        m_style = std::make_shared<VectorTileStyleImpl>(where, m_drawStyle.version);
    }
    setSpatialReferenceInternal(m_tileInfo->spatialReference());
    if (!fullExtent()) {
        // The grid's: the tile at the coarsest level at the origin.
        double coarsest = 0.0;
        // Levels that are null, not finite or not above zero are passed over, since they would
        // give no usable extent.
        for (const auto &level : m_tileInfo->levelsOfDetail()) {
            if (level && level->resolution() > coarsest && std::isfinite(level->resolution()))
                coarsest = level->resolution();
        }
        const double x = m_tileInfo->origin()->x();
        const double y = m_tileInfo->origin()->y();
        // Rows run downwards from the origin, so the origin is the top left corner. With the
        // origin (0, 0), 512 pixel tiles and a coarsest resolution of 100, x spans 0 to 51200 and
        // y spans -51200 to 0.
        setFullExtentInternal(std::make_shared<EnvelopeImpl>(x, y - m_tileInfo->tileHeight() * coarsest,
            x + m_tileInfo->tileWidth() * coarsest, y, m_tileInfo->spatialReference()));
    }
    // Done comes before the redraw signal, because picture() returns nothing until the layer
    // counts as loaded.
    done(nullptr);
    emit drawingChanged();
}

// The row comes before the column: for /maps/world, level 4, row 6 and column 9 give
// /maps/world/tiles/4/6/9.pbf.
QUrl TerrikVectorTiledLayerImpl::tileUrl(int level, int row, int column) const
{
    QUrl url = m_tilesUrl;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("tiles/%1/%2/%3.pbf").arg(level).arg(row).arg(column));
    return url;
}

void TerrikVectorTiledLayerImpl::fetchTile(const TileId &id)
{
    if (m_loadingCache) {
        // The cache answers at once, so settle, and with it drawingChanged, runs before this
        // method returns.
        const QByteArray tile = m_loadingCache->readTile(id.level, id.row, id.column);
        settle(id, tile, QString());
        return;
    }
    ServiceRequest::get(this, tileUrl(id.level, id.row, id.column), this, MaximumVectorTileBytes,
        [this, id, generation = m_generation](const ServiceRequest::Answer &answer) {
            // An answer to an earlier load's request has no place among this load's tiles.
            if (generation != m_generation)
                return;
            // An absent tile settles as empty without an error, whatever text came with the
            // answer.
            if (answer.httpStatus == 404)
                settle(id, QByteArray(), QString());
            else
                settle(id, answer.body, answer.error);
        });
}

void TerrikVectorTiledLayerImpl::settle(const TileId &id, const QByteArray &bytes, const QString &error)
{
    auto it = m_tiles.find(id);
    // A tile that was forgotten or already settled takes no answer.
    if (it == m_tiles.end() || !it->pending)
        return;
    // Settled even when the tile failed, was empty or cannot be decoded. It then has no drawing
    // and is not asked for again until it is evicted or the layer is loaded anew.
    it->pending = false;
    it->used = ++m_useCounter;
    if (error.isEmpty() && !bytes.isEmpty()) {
        VectorTile tile;
        QString reason;
        if (VectorTile::read(bytes, &tile, &reason))
            it->drawing = prepareVectorTileDrawing(tile, m_drawStyle);
    }
    // The slack of a quarter avoids a sort for each new tile: with a limit of 100, eviction starts
    // at 126 tiles and goes back to 100.
    if (m_tiles.size() > MaximumCachedTiles + MaximumCachedTiles / 4)
        evict();
    emit drawingChanged();
}

void TerrikVectorTiledLayerImpl::evict()
{
    // Least recently drawn first; tiles still asked for stay, so that their answers are not asked twice.
    QVector<QPair<quint64, TileId>> settled;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        if (!it->pending)
            settled.append(qMakePair(it->used, it.key()));
    }
    // Pending tiles count towards the excess but cannot be removed, so the map may stay above the
    // limit when few tiles are settled.
    const int excess = m_tiles.size() - MaximumCachedTiles;
    std::sort(settled.begin(), settled.end(),
        [](const QPair<quint64, TileId> &a, const QPair<quint64, TileId> &b) { return a.first < b.first; });
    for (int i = 0; i < excess && i < settled.size(); ++i)
        m_tiles.remove(settled.at(i).second);
}

// Never waits for a tile: it returns what can be drawn now, and each tile that settles later asks
// for another picture. Null means that nothing can be drawn, as before loading or when the view
// yields no tile range.
std::shared_ptr<const LayerPicture> TerrikVectorTiledLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || !m_tileInfo || view.pixelSize.isEmpty())
        return nullptr;
    TileInfoImpl::TileRange range;
    if (!m_tileInfo->tileRange(view.resolution, view.left(), view.right(), view.bottom(), view.top(),
            fullExtent().get(), MaximumViewTiles, &range))
        return nullptr;
    const auto &level = range.level;

    QVector<VectorTilePicture::Piece> pieces;
    // One number for the whole picture, so tiles drawn together are equally old when eviction
    // sorts them.
    const quint64 use = ++m_useCounter;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const TileId id { level->level(), row, column };
            auto it = m_tiles.find(id);
            if (it == m_tiles.end()) {
                // The entry is a placeholder that keeps the next picture from queueing the same
                // tile again.
                m_tiles.insert(id, Tile());
                m_toFetch.append(id);
                continue;
            }
            it->used = use;
            // A tile that is pending or has no drawing leaves its place blank.
            if (it->drawing)
                pieces.append({ range.mapRect(row, column), it->drawing });
        }
    }
    if (!m_toFetch.isEmpty()) {
        // Asked after the picture is made: a tile read at once from a cache changes the tiles again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Several pictures may each have queued a call. The first one takes the whole list
                // and the others find it empty.
                const auto ids = std::exchange(m_toFetch, {});
                for (const TileId &id : ids) {
                    const auto it = m_tiles.constFind(id);
                    // Fetching from a cache emits signals while this loop runs, so a tile of the
                    // list may have been forgotten or settled by its turn.
                    if (it != m_tiles.cend() && it->pending)
                        fetchTile(id);
                }
            },
            Qt::QueuedConnection);
    }
    // The pieces share ownership of their drawings, so evicting tiles here cannot take anything
    // from the picture being returned.
    if (m_tiles.size() > MaximumCachedTiles + MaximumCachedTiles / 4)
        evict();
    return std::make_shared<VectorTilePicture>(std::move(pieces), m_drawStyle.entries);
}

// Answers through done, which may run before this returns: when the layer is not loaded or no tile
// is found, and when the tile comes from a cache. Finding no tile is not an error, only an empty
// result.
void TerrikVectorTiledLayerImpl::tileFeatures(
    QObject *context, double x, double y, double resolution, const TileFeaturesDone &done)
{
    TileInfoImpl::TileRange range;
    if (loadStatus() != LoadStatus::LoadStatusLoaded
        || !m_tileInfo
        // A box far smaller than a pixel, from the point right and down: the tile the point lies in.
        || !m_tileInfo->tileRange(
            resolution, x, x + resolution * 1e-3, y - resolution * 1e-3, y, fullExtent().get(), 4, &range)) {
        done({}, QString());
        return;
    }
    // A box across tile edges can touch 2 by 2 tiles, hence the limit of 4. The point is the box's
    // top left corner, so the first row and column are its own.
    const int row = range.firstRow;
    const int column = range.firstColumn;
    const QRectF mapRect = range.mapRect(row, column);
    // The tiling's reference is preferred, because the map rectangle is in its coordinates; the
    // layer's own is the fallback.
    const auto reference
        = m_tileInfo->spatialReference() ? m_tileInfo->spatialReference() : spatialReference();
    // The tile is read again because kept drawings hold only paths and points. Everything needed
    // is captured by value and nothing of the layer, so a later change of the grid does not affect
    // the answer.
    const auto take = [done, mapRect, reference](const QByteArray &bytes, const QString &error) {
        if (!error.isEmpty() || bytes.isEmpty()) {
            done({}, error);
            return;
        }
        VectorTile tile;
        QString reason;
        if (!VectorTile::read(bytes, &tile, &reason)) {
            done({}, QStringLiteral("the tile under the point cannot be read: %1").arg(reason));
            return;
        }
        done(vectorTileFeatures(tile, mapRect, reference), QString());
    };
    const int level = range.level->level();
    if (m_loadingCache) {
        take(m_loadingCache->readTile(level, row, column), QString());
        return;
    }
    ServiceRequest::get(context, tileUrl(level, row, column), this, MaximumVectorTileBytes,
        [take](const ServiceRequest::Answer &answer) {
            // A missing tile means no features under the point, so both its body and its error
            // text are dropped.
            take(answer.httpStatus == 404 ? QByteArray() : answer.body,
                answer.httpStatus == 404 ? QString() : answer.error);
        });
}

} // namespace QGVImpl
