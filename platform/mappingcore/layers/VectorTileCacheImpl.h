#pragma once

#include "LoadableImpl.h"

#include <QImage>
#include <QString>

#include <memory>

namespace QGVImpl {

class MbTilesFile;
class VectorTileSourceInfoImpl;

// A local cache of vector tiles: an MBTiles file (SQLite) whose "format" metadata is "pbf". Its source info
// has the metadata's name and the Web Mercator levels of its zoom range. Any other file fails to load with
// FileIOError naming the file and the reason (no such file, not SQLite, no metadata or tiles table, raster
// tiles). It has no thumbnail. The path can change until it loads.
class VectorTileCacheImpl : public LoadableImpl
{
    Q_OBJECT

public:
    VectorTileCacheImpl();
    ~VectorTileCacheImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    std::shared_ptr<VectorTileSourceInfoImpl> sourceInfo() const { return m_sourceInfo; }
    QImage thumbnail() const { return QImage(); }

    // The tile's bytes; null when there is none or before loading.
    QByteArray readTile(int level, int row, int column);

protected:
    void loadContent(const LoadDone &done) override;

private:
    // The opened file (null when it did not open, for reason) made the cache's description; the load's error.
    std::shared_ptr<ErrorImpl> described(std::unique_ptr<MbTilesFile> file, const QString &reason);

    QString m_path;
    std::unique_ptr<MbTilesFile> m_file;
    std::shared_ptr<VectorTileSourceInfoImpl> m_sourceInfo;
};

} // namespace QGVImpl
