/*
 * Answers one map tile request from a tile package, working from the event loop after
 * construction. It opens the source's package, reads the tile and, if that gives nothing and
 * oversampling is on, enlarges part of the nearest ancestor tile that has data. Unrecognized bytes
 * are replaced by the error tile and empty data by the null tile, so only a package that cannot be
 * opened ends in an error. The package object belongs to the source, so each reply opens it by
 * path before reading.
 */
#include "TilePackageGeoTiledMapReply.h"

#include "TilePackageMapSource.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QtLocation/private/qgeotilespec_p.h>

namespace {

// The largest tile drawn, and the largest ancestor image decoded, in pixels each way: sizes come from
// the package and must not decide how much memory a tile takes.
constexpr int maximumTileSize = 4096;

// The most levels the search for an ancestor climbs. Rows and columns are ints, so past 31 levels every
// ancestor is the tile 0/0 of its level; a damaged level range must not turn into billions of reads.
constexpr int maximumAncestorLevels = 32;

bool isDrawableSize(const QSize &size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= maximumTileSize
        && size.height() <= maximumTileSize;
}

} // namespace

TilePackageGeoTiledMapReply::TilePackageGeoTiledMapReply(
    TilePackageMapSource *source, const QGeoTileSpec &tileSpec, bool oversample, bool debug, QObject *parent)
    : QGeoTiledMapReply(tileSpec, parent)
    , m_Debug(debug)
    , m_Source(source)
    , m_Oversample(oversample)
{
    // The zero timer gives the caller time to connect to the reply's signals. With this object as
    // context, a reply deleted earlier never runs tileReady().
    QTimer::singleShot(0, this, &TilePackageGeoTiledMapReply::tileReady);
}

void TilePackageGeoTiledMapReply::abort() { }

void TilePackageGeoTiledMapReply::tileReady()
{
    TilePackage &package = m_Source->m_Package;
    if (!package.open(m_Source->m_Path)) {
        // A package whose configuration is unreadable is still open: its tiles are null tiles.
        if (package.m_Path != m_Source->m_Path || package.m_Path.isEmpty()) {
            setError(UnknownError, QStringLiteral("Error opening: %1").arg(m_Source->m_Path));
            return;
        }
    }
    TilePackage::initializeStaticTiles();
    // When oversampling, a tile without data must come back empty to start the ancestor search;
    // otherwise the null tile stands in at once.
    const QByteArray emptyTile = m_Oversample ? QByteArray() : TilePackage::m_NullTileData;
    const QGeoTileSpec spec = tileSpec();
    QByteArray data = package.readTile(spec.zoom(), spec.y(), spec.x(), emptyTile);
    if (m_Oversample && data.isEmpty())
        data = oversampledTile(package, spec.zoom(), spec.y(), spec.x());

    if (!data.isEmpty()) {
        const QString format = MapSource::imageFormat(data);
        if (!format.isEmpty()) {
            setMapImageFormat(format);
            setMapImageData(data);
        } else {
            qWarning() << Q_FUNC_INFO
                       << "Unrecognized tile format:" << QString::fromLocal8Bit(data.left(4).constData())
                       << data.size();
            setMapImageFormat(TilePackage::m_ErrorTileFormat);
            setMapImageData(TilePackage::m_ErrorTileData);
        }
    } else {
        setMapImageFormat(TilePackage::m_NullTileFormat);
        setMapImageData(TilePackage::m_NullTileData);
        if (m_Debug)
            qWarning() << Q_FUNC_INFO << "Empty tile:" << spec;
    }
    setCached(true);
    // Finishing emits the signal that announces the result, so format and data have to be set by
    // now.
    setFinished(true);
}

// Climbs level by level while tracking which part of the ancestor covers the tile, then stretches
// that part to full size. An empty result makes the caller use the null tile.
QByteArray TilePackageGeoTiledMapReply::oversampledTile(TilePackage &package, int level, int row, int column)
{
    const int width = package.m_TileCols;
    const int height = package.m_TileRows;
    if (level <= package.m_MinLevel || !isDrawableSize(QSize(width, height)))
        return QByteArray();

    int x = 0;
    int y = 0;
    int w = width;
    int h = height;
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const int lowestLevel = int(qMax(qint64(package.m_MinLevel), qint64(level) - maximumAncestorLevels));
    QByteArray data;
    do {
        --level;
        w /= 2;
        h /= 2;
        // Parity tells which half of the parent holds the tile, so it is used before column and
        // row are halved. With 256 pixel tiles, column 5 goes to x = 128 one level up and x = 64
        // two levels up, where w is 64.
        x = x / 2 + (column % 2) * halfWidth;
        y = y / 2 + (row % 2) * halfHeight;
        column /= 2;
        row /= 2;
        data = package.readTile(level, row, column, QByteArray());
    } while (data.isEmpty() && level > lowestLevel);
    if (data.isEmpty())
        return QByteArray();

    // The header tells the size before anything is decoded.
    QBuffer source(&data);
    QImageReader reader(&source);
    QImage ancestor;
    // A size the reader cannot tell is invalid and fails this test, leaving the ancestor null.
    if (isDrawableSize(reader.size()))
        ancestor = reader.read();
    if (ancestor.isNull()) {
        qWarning() << Q_FUNC_INFO << "Tile data load error: level:" << level << "col:" << column
                   << "row:" << row;
        return QByteArray();
    }

    TilePackage::initializeStaticTiles();
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(image.rect(), TilePackage::m_NullTileImage);
        // The part stays at least one pixel wide and high: 256 halved nine times is 0.
        painter.drawImage(image.rect(), ancestor, QRect(x, y, qMax(w, 1), qMax(h, 1)));
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        qWarning() << Q_FUNC_INFO << "Tile data write open error: level:" << level << "col:" << column
                   << "row:" << row;
        return QByteArray();
    }
    if (!image.save(&buffer, "PNG")) {
        qWarning() << Q_FUNC_INFO << "Tile data write error: level:" << level << "col:" << column
                   << "row:" << row;
        return QByteArray();
    }
    return bytes;
}
