/*
 * Keeps a hash of tiles by level, row and column and builds pictures from whatever has arrived.
 * picture enters each missing tile as Pending and queues its request; fetchTile emits tileRequest,
 * and the answer comes back through setTileData, setNoDataTile or setTileError into settle, whose
 * drawingChanged leads to the next picture. The layer has to be loaded first, since applyTiling
 * checks the tile info that picture relies on. m_useCounter stamps tiles as they are answered or
 * drawn, and evict reads those stamps to choose what to drop.
 */
#include "ImageTiledLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LayerPicture.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::NoDataTileBehavior;

namespace {

// One tile as drawn: where, and which part of which image (none: a light grey square).
struct TilePiece
{
    QRectF target; // map units: xmin, ymin as left, bottom
    QImage image;
    QRectF source;
};

// Holds its own pieces, whose images share pixels with the cache, so evicting or clearing tiles
// later does not disturb a picture already made.
class TiledLayerPicture : public LayerPicture
{
public:
    explicit TiledLayerPicture(QVector<TilePiece> pieces)
        : m_pieces(std::move(pieces))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const TilePiece &piece : m_pieces) {
            // The target rectangle stores the smaller y as its top, so these arguments run xmin,
            // ymin, xmax, ymax.
            const QRectF target = view.toPixels(
                piece.target.left(), piece.target.top(), piece.target.right(), piece.target.bottom());
            if (piece.image.isNull())
                painter.fillRect(target, QColor(0xd3, 0xd3, 0xd3));
            else
                painter.drawImage(target, piece.image, piece.source);
        }
    }

private:
    QVector<TilePiece> m_pieces;
};

} // namespace

ImageTiledLayerImpl::ImageTiledLayerImpl() = default;

ImageTiledLayerImpl::~ImageTiledLayerImpl() = default;

void ImageTiledLayerImpl::setTileInfo(const std::shared_ptr<TileInfoImpl> &tileInfo)
{
    m_tileInfo = tileInfo;
}

void ImageTiledLayerImpl::setFullExtent(const std::shared_ptr<EnvelopeImpl> &extent)
{
    // Kept apart from the layer's full extent so that loading can tell a chosen extent from one
    // derived from the grid.
    m_setExtent = extent;
    setFullExtentInternal(extent);
}

void ImageTiledLayerImpl::setNoDataTileBehavior(NoDataTileBehavior behavior)
{
    m_noDataTileBehavior = behavior;
    emit drawingChanged();
}

void ImageTiledLayerImpl::setTileData(const std::shared_ptr<TileKeyImpl> &key, const QByteArray &data)
{
    if (!key)
        return;
    TestHooks::noteTileAnswer(QStringLiteral("data %1 %2").arg(key->text()).arg(data.size()));
    QImage image;
    // Decoding happens here, once per answer, so that picture handles only ready images.
    if (!image.loadFromData(data)) {
        settle(key, TileState::Error, QImage());
        return;
    }
    settle(key, TileState::Data, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void ImageTiledLayerImpl::setNoDataTile(const std::shared_ptr<TileKeyImpl> &key)
{
    if (!key)
        return;
    TestHooks::noteTileAnswer(QStringLiteral("nodata %1").arg(key->text()));
    settle(key, TileState::NoData, QImage());
}

void ImageTiledLayerImpl::setTileError(const std::shared_ptr<TileKeyImpl> &key, const QString &error)
{
    if (!key)
        return;
    TestHooks::noteTileAnswer(QStringLiteral("error %1 %2").arg(key->text(), error));
    settle(key, TileState::Error, QImage());
}

void ImageTiledLayerImpl::settle(
    const std::shared_ptr<TileKeyImpl> &key, TileState state, const QImage &image)
{
    // Creates the entry if the tile was never asked for, and overwrites an earlier answer
    // otherwise.
    Tile &tile = m_tiles[TileId { key->level(), key->row(), key->column() }];
    tile.state = state;
    tile.image = image;
    // Drops the adjusted copy of the previous image; without this drawableImage would go on
    // returning it while the adjustment key stays the same.
    tile.adjusted = QImage();
    tile.used = ++m_useCounter;
    // Waits for a quarter of overshoot so that the sort in evict is not run on each answer:
    // nothing goes up to 640 tiles, and at 641 evict aims to remove 129.
    if (m_tiles.size() > MaximumCachedTiles + MaximumCachedTiles / 4)
        evict();
    emit drawingChanged();
}

void ImageTiledLayerImpl::evict()
{
    // Least recently drawn first; tiles still asked for stay, so that their answers are not asked twice.
    QVector<QPair<quint64, TileId>> settled;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        if (it->state != TileState::Pending)
            settled.append(qMakePair(it->used, it.key()));
    }
    const int excess = m_tiles.size() - MaximumCachedTiles;
    if (excess <= 0)
        return;
    std::sort(settled.begin(), settled.end(),
        [](const QPair<quint64, TileId> &a, const QPair<quint64, TileId> &b) { return a.first < b.first; });
    // Pending tiles count towards the excess but cannot be removed, so the cache may stay above
    // its maximum while many requests are open.
    for (int i = 0; i < excess && i < settled.size(); ++i)
        m_tiles.remove(settled.at(i).second);
}

void ImageTiledLayerImpl::requestTile(const std::shared_ptr<TileKeyImpl> &key)
{
    if (!key)
        return;
    const TileId id { key->level(), key->row(), key->column() };
    if (m_tiles.contains(id))
        return;
    // Entered as Pending before fetching, so that an answer given during fetchTile finds its entry
    // and a second request for the tile stops above.
    m_tiles.insert(id, Tile());
    fetchTile(key);
}

void ImageTiledLayerImpl::clearTiles()
{
    m_tiles.clear();
    // Queued keys go with their tiles; the next picture enters and queues what it misses afresh.
    m_toFetch.clear();
    emit drawingChanged();
}

void ImageTiledLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    emit tileRequest(key);
}

void ImageTiledLayerImpl::loadContent(const LoadDone &done)
{
    QString error;
    if (!applyTiling(m_tileInfo, m_setExtent, &error)) {
        done(std::make_shared<ErrorImpl>(
            error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    done(nullptr);
    // Sent after done, because picture gives nothing until the load status is loaded.
    emit drawingChanged();
}

// Stores the checked tiling and sets the spatial reference and full extent from it. When it fails,
// the layer's tiling, reference and extent stay as they were.
bool ImageTiledLayerImpl::applyTiling(const std::shared_ptr<TileInfoImpl> &tileInfo,
    const std::shared_ptr<EnvelopeImpl> &extent, QString *error)
{
    if (!tileInfo || !tileInfo->isUsable()) {
        *error = QStringLiteral("The layer has no usable tile info: it needs a positive tile size, an origin "
                                "and a level of detail "
                                "with a resolution.");
        return false;
    }
    m_tileInfo = tileInfo;
    setSpatialReferenceInternal(tileInfo->spatialReference());
    if (extent) {
        setFullExtentInternal(extent);
    } else {
        double coarsest = 0.0;
        for (const auto &level : tileInfo->levelsOfDetail()) {
            if (level && level->resolution() > coarsest && std::isfinite(level->resolution()))
                coarsest = level->resolution();
        }
        const double x = tileInfo->origin()->x();
        const double y = tileInfo->origin()->y();
        // The origin is the top left corner and rows run downwards, so the height is subtracted.
        // Origin (0, 1000), 256 pixel tiles and a coarsest resolution of 2 give x from 0 to 512
        // and y from 488 to 1000.
        setFullExtentInternal(std::make_shared<EnvelopeImpl>(x, y - tileInfo->tileHeight() * coarsest,
            x + tileInfo->tileWidth() * coarsest, y, tileInfo->spatialReference()));
    }
    return true;
}

// Returns a pointer into the cache entry, or null if the tile has no data. Callers must copy the
// image before that entry is changed or removed. The adjusted version is made on first use and
// remade when the adjustment key differs.
const QImage *ImageTiledLayerImpl::drawableImage(Tile &tile)
{
    if (tile.state != TileState::Data)
        return nullptr;
    if (!isAdjusting())
        return &tile.image;
    const quint64 key = adjustmentKey();
    if (tile.adjusted.isNull() || tile.adjustmentKey != key) {
        tile.adjusted = adjusted(tile.image);
        tile.adjustmentKey = key;
    }
    return &tile.adjusted;
}

std::shared_ptr<const LayerPicture> ImageTiledLayerImpl::picture(const ViewState &view)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    if (loadStatus() != LoadStatus::LoadStatusLoaded || !m_tileInfo || !m_tileInfo->isUsable()
        || view.pixelSize.isEmpty())
        return nullptr;
    TileInfoImpl::TileRange range;
    if (!m_tileInfo->tileRange(view.resolution, view.left(), view.right(), view.bottom(), view.top(),
            fullExtent().get(), MaximumViewTiles, &range))
        return nullptr;
    const auto &level = range.level;

    // Coarser levels, nearest first, for up-sampling.
    QList<std::shared_ptr<LevelOfDetailImpl>> coarser;
    for (const auto &other : m_tileInfo->levelsOfDetail()) {
        if (other && other->resolution() > level->resolution() && std::isfinite(other->resolution()))
            coarser.append(other);
    }
    std::sort(coarser.begin(), coarser.end(),
        [](const auto &a, const auto &b) { return a->resolution() < b->resolution(); });

    QVector<TilePiece> pieces;
    // One stamp serves the whole picture, so the tiles it draws rank as equally recent and are the
    // last to be evicted.
    const quint64 use = ++m_useCounter;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const QRectF mapRect = range.mapRect(row, column);
            const TileId id { level->level(), row, column };
            auto it = m_tiles.find(id);
            if (it == m_tiles.end()) {
                // The Pending entry keeps the next pictures from queueing the same tile again;
                // until the answer arrives its place stays undrawn.
                m_tiles.insert(id, Tile());
                m_toFetch.append(std::make_shared<TileKeyImpl>(level->level(), row, column));
                continue;
            }
            it->used = use;
            if (const QImage *image = drawableImage(*it)) {
                pieces.append({ mapRect, *image, QRectF(image->rect()) });
                continue;
            }
            // Pending and failed tiles leave a gap; only a definite lack of data leads to the
            // behaviours below.
            if (it->state != TileState::NoData)
                continue;
            if (m_noDataTileBehavior == NoDataTileBehavior::NoDataTileBehaviorShow) {
                // The null image is what tells paint to fill the square with grey.
                pieces.append({ mapRect, QImage(), QRectF() });
                continue;
            }
            if (m_noDataTileBehavior != NoDataTileBehavior::NoDataTileBehaviorUpSample)
                continue;
            // The middle lies well inside one parent tile, whereas a corner on a shared edge could
            // round into the neighbour.
            const QPointF middle = mapRect.center();
            for (const auto &parent : qAsConst(coarser)) {
                const double pSpanX = m_tileInfo->tileWidth() * parent->resolution();
                const double pSpanY = m_tileInfo->tileHeight() * parent->resolution();
                const double pColumn = std::floor((middle.x() - range.originX) / pSpanX);
                const double pRow = std::floor((range.originY - middle.y()) / pSpanY);
                // Checked while still double: 2e9 is below the largest int, so the casts that
                // follow cannot overflow.
                if (pColumn < 0 || pRow < 0 || pColumn > 2e9 || pRow > 2e9)
                    break;
                auto found = m_tiles.find(TileId { parent->level(), int(pRow), int(pColumn) });
                // A parent that is not held is passed over for the next coarser level and is not
                // requested here.
                if (found == m_tiles.end())
                    continue;
                const QImage *image = drawableImage(*found);
                if (!image)
                    continue;
                // Stamped as well, so that a parent standing in for its children is not evicted as
                // unused.
                found->used = use;
                // The part of the parent over this tile, in the parent's pixels (y down).
                const double px0 = range.originX + pColumn * pSpanX;
                const double py0 = range.originY - pRow * pSpanY;
                // Scaled by the image's real size rather than the nominal tile size, so tiles
                // delivered at another pixel density still match.
                const double sx = image->width() / pSpanX;
                const double sy = image->height() / pSpanY;
                // With origin (0, 1024), a 256 pixel parent of resolution 2 spans 512 map units,
                // so sx and sy are 0.5. A tile over x 256 to 512 and y 512 to 768 then takes the
                // 128 by 128 pixels starting at (128, 128).
                const QRectF source((mapRect.left() - px0) * sx,
                    (py0 - (mapRect.top() + mapRect.height())) * sy, mapRect.width() * sx,
                    mapRect.height() * sy);
                pieces.append({ mapRect, *image, source });
                break;
            }
        }
    }
    if (!m_toFetch.isEmpty()) {
        // Asked after the picture is made: a callback that answers at once changes the tiles again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The list is emptied before the loop, so keys added while fetching go into a new
                // list. If several pictures queued this call, the later calls find nothing left to
                // do.
                const auto keys = std::exchange(m_toFetch, {});
                for (const auto &key : keys) {
                    const TileId id { key->level(), key->row(), key->column() };
                    const auto it = m_tiles.constFind(id);
                    // The tile may have been answered since it was queued; only one still Pending
                    // is fetched.
                    if (it != m_tiles.cend() && it->state == TileState::Pending)
                        fetchTile(key);
                }
            },
            Qt::QueuedConnection);
    }
    // Runs after the pieces are complete, since they hold their own image references.
    if (m_tiles.size() > MaximumCachedTiles + MaximumCachedTiles / 4)
        evict();
    return std::make_shared<TiledLayerPicture>(std::move(pieces));
}

} // namespace QGVImpl
