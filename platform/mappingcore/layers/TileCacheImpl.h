#pragma once

#include "LoadableImpl.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TilePackage;

namespace QGVImpl {

class EnvelopeImpl;
class TileInfoImpl;

// A local tile cache: a compact tile package (a folder or a zip archive), read with the shared package
// reader. Loading opens the package and takes its tiling scheme (tile size, origin, dots per inch, format,
// levels, spatial reference); the extent is the package's item extent, projected to Web Mercator for
// packages in wkid 3857 or 102100, else the grid's first tile at the coarsest level. A package without a
// readable configuration or levels fails to load.
class TileCacheImpl : public LoadableImpl
{
    Q_OBJECT

public:
    explicit TileCacheImpl(const QString &path);
    ~TileCacheImpl() override;

    QString path() const { return m_path; }
    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }

    // The tile's bytes; empty for a tile without data; null when it cannot be read or before loading.
    QByteArray readTile(int level, int row, int column);

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    std::unique_ptr<TilePackage> m_package;
    std::shared_ptr<TileInfoImpl> m_tileInfo;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
};

} // namespace QGVImpl
