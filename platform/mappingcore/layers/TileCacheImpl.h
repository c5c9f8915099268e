#pragma once

#include "LoadableImpl.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>

class TilePackage;

namespace QGVImpl {

class EnvelopeImpl;
class MbTilesFile;
class TileInfoImpl;

// A local tile cache: a compact tile package (a folder or a zip archive), read with the shared package
// reader, or an MBTiles file (SQLite), told apart by the file's first bytes.
//
// A package: the tiling scheme (tile size, origin, dots per inch, format, levels, spatial reference),
// antialiasing and storage format come from its configuration; the storage format text naming "CompactV2"
// is CompactV2 (1), else naming "Compact" Compact (0), else naming "Exploded" Exploded (2), else Unknown
// (-1). The extent is the package's item extent, projected to Web Mercator for packages in wkid 3857 or
// 102100, else the grid's first tile at the coarsest level. The thumbnail is the package's thumbnail image. A
// package without a readable configuration or levels fails to load.
//
// An MBTiles file: Web Mercator tiles of 256 pixels in its zoom range (metadata minzoom/maxzoom, else the
// tiles present), its "format" as tile format, the extent its "bounds" metadata (west, south, east, north in
// WGS 84) as given, else the whole grid; storage format Unknown, no antialiasing. The file has no thumbnail
// of its own, so the thumbnail is the coarsest level's tile at the cache's centre (its "center" metadata,
// else the middle of its bounds, else 0, 0), else the first tile stored at that level; null when that tile
// is no image. A file without metadata and tiles tables, or with vector tiles (format "pbf"), fails to load.
//
// The file is opened and its metadata and thumbnail read on a worker (a hostile MBTiles file fails with the
// work bound's error, SqliteWork). Loading fails with FileIOError naming the file and the reason. The path
// can change until it loads.
class TileCacheImpl : public LoadableImpl
{
    Q_OBJECT

public:
    TileCacheImpl();
    explicit TileCacheImpl(const QString &path);
    ~TileCacheImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    bool antialiasing() const { return m_antialiasing; }
    // The CacheStorageFormat number.
    int cacheStorageFormat() const { return m_cacheStorageFormat; }
    // Null before loading and for a cache without one.
    QImage thumbnail() const { return m_thumbnail; }

    // The tile's bytes; empty for a tile without data; null when it cannot be read or before loading.
    QByteArray readTile(int level, int row, int column);

    static int storageFormatOf(const QString &text);

protected:
    void loadContent(const LoadDone &done) override;

private:
    bool loadPackage(QString *reason);
    bool loadMbTiles(QString *reason);

    QString m_path;
    std::unique_ptr<TilePackage> m_package;
    std::unique_ptr<MbTilesFile> m_mbTiles;
    std::shared_ptr<TileInfoImpl> m_tileInfo;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    bool m_antialiasing = false;
    int m_cacheStorageFormat = -1;
    QImage m_thumbnail;
};

} // namespace QGVImpl
