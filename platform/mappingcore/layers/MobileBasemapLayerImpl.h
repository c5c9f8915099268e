#pragma once

#include "ImageTiledLayerImpl.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace QGVImpl {

// A basemap layer read from a local GeoPackage: each row of gpkg_contents is a sublayer, with its rowid as
// id. A file that is no GeoPackage (no readable gpkg_contents table) fails the load.
//
// Drawing: the tiles of the first tile content (by rowid), through its tile matrix set and tile matrices:
// the set's top left is the origin, each zoom level a level of detail of its matrix's pixel size, rows
// counted from the top as GeoPackage counts them. The spatial reference is the set's (its EPSG code). A
// package without tile content loads and draws nothing.
class MobileBasemapLayerImpl : public ImageTiledLayerImpl
{
    Q_OBJECT

public:
    explicit MobileBasemapLayerImpl(const QString &path);
    ~MobileBasemapLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeMobileBasemapLayer;
    }

    QString path() const { return m_path; }
    // In rowid order; empty before loading.
    QList<qint64> subLayerIds() const { return m_subLayerIds; }
    // The tile table drawn; empty before loading or without tile content.
    QString tileTable() const { return m_tileTable; }

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

protected:
    void loadContent(const LoadDone &done) override;
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;

private:
    // The tiling of the first tile content; null (and no error) without one.
    std::shared_ptr<TileInfoImpl> readTiling(std::shared_ptr<EnvelopeImpl> *extent, QString *error);
    void close();

    QString m_path;
    QList<qint64> m_subLayerIds;
    QString m_tileTable;
    sqlite3 *m_db = nullptr;
};

} // namespace QGVImpl
