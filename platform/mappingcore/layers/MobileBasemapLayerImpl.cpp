#include "MobileBasemapLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "SqliteStatement.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"
#include "UntrustedSqlite.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cmath>

namespace QGVImpl {

namespace {

// A table name read from the file as an SQL identifier.
QString basemapIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

MobileBasemapLayerImpl::MobileBasemapLayerImpl(const QString &path)
    : m_path(path)
{ }

MobileBasemapLayerImpl::~MobileBasemapLayerImpl()
{
    close();
}

void MobileBasemapLayerImpl::close()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

std::shared_ptr<const LayerPicture> MobileBasemapLayerImpl::picture(const ViewState &view)
{
    return m_tileTable.isEmpty() ? nullptr : ImageTiledLayerImpl::picture(view);
}

void MobileBasemapLayerImpl::loadContent(const LoadDone &done)
{
    const auto fail = [this, &done](const QString &message, const QString &details = QString()) {
        close();
        done(std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, details));
    };
    const QString noGeoPackage = QStringLiteral("The mobile basemap is no GeoPackage: %1").arg(m_path);
    if (!QFileInfo(m_path).isFile()) {
        fail(QStringLiteral("File not found: %1").arg(m_path));
        return;
    }
    close();
    QString error;
    m_db = openUntrustedSqlite(m_path, &error);
    if (!m_db) {
        fail(noGeoPackage, error);
        return;
    }
    QList<qint64> ids;
    {
        SqliteStatement statement(m_db, "SELECT rowid FROM gpkg_contents ORDER BY rowid");
        int step = SQLITE_DONE;
        while ((step = statement.step()) == SQLITE_ROW)
            ids.append(statement.integer(0));
        if (step != SQLITE_DONE) {
            fail(noGeoPackage, QString::fromUtf8(sqlite3_errmsg(m_db)));
            return;
        }
    }
    std::shared_ptr<EnvelopeImpl> extent;
    const auto tiling = readTiling(&extent, &error);
    if (!error.isEmpty()) {
        fail(QStringLiteral("The mobile basemap's tiles cannot be read: %1").arg(m_path), error);
        return;
    }
    m_subLayerIds = ids;
    if (!tiling) {
        close();
        done(nullptr);
        return;
    }
    if (!applyTiling(tiling, extent, &error)) {
        m_tileTable.clear();
        fail(error);
        return;
    }
    done(nullptr);
    emit drawingChanged();
}

std::shared_ptr<TileInfoImpl> MobileBasemapLayerImpl::readTiling(
    std::shared_ptr<EnvelopeImpl> *extent, QString *error)
{
    m_tileTable.clear();
    // A package without the tile tables has no tile content.
    SqliteStatement set(m_db,
        "SELECT c.table_name, s.min_x, s.min_y, s.max_x, s.max_y, r.organization, r.organization_coordsys_id "
        "FROM gpkg_contents c JOIN gpkg_tile_matrix_set s ON s.table_name = c.table_name "
        "LEFT JOIN gpkg_spatial_ref_sys r ON r.srs_id = s.srs_id "
        "WHERE c.data_type = 'tiles' ORDER BY c.rowid LIMIT 1");
    if (!set.ok() || set.step() != SQLITE_ROW)
        return nullptr;
    const QString table = set.text(0);
    const double minX = set.real(1), minY = set.real(2), maxX = set.real(3), maxY = set.real(4);
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)
        || maxX <= minX || maxY <= minY) {
        *error = QStringLiteral("The tile matrix set of \"%1\" has no extent").arg(table);
        return nullptr;
    }
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    if (set.text(5).compare(QLatin1String("EPSG"), Qt::CaseInsensitive) == 0 && set.integer(6) > 0)
        spatialReference = std::make_shared<SpatialReferenceImpl>(int(set.integer(6)));

    SqliteStatement matrices(m_db,
        "SELECT zoom_level, tile_width, tile_height, pixel_x_size FROM gpkg_tile_matrix "
        "WHERE table_name = ?1 ORDER BY zoom_level");
    matrices.bindText(1, table);
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    int tileWidth = 0, tileHeight = 0;
    while (matrices.step() == SQLITE_ROW) {
        const double resolution = matrices.real(3);
        const qint64 width = matrices.integer(1), height = matrices.integer(2);
        if (!std::isfinite(resolution) || resolution <= 0.0 || width <= 0 || height <= 0 || width > 4096
            || height > 4096)
            continue;
        // One tile size for the layer: the first level's.
        if (levels.isEmpty()) {
            tileWidth = int(width);
            tileHeight = int(height);
        } else if (width != tileWidth || height != tileHeight) {
            continue;
        }
        levels.append(std::make_shared<LevelOfDetailImpl>(
            int(matrices.integer(0)), resolution, resolution * 96.0 / 0.0254));
    }
    if (levels.isEmpty()) {
        *error = QStringLiteral("The tile content \"%1\" has no tile matrix").arg(table);
        return nullptr;
    }
    auto tiling = std::make_shared<TileInfoImpl>();
    tiling->setTileWidth(tileWidth);
    tiling->setTileHeight(tileHeight);
    tiling->setSpatialReference(spatialReference);
    tiling->setOrigin(std::make_shared<PointImpl>(minX, maxY, spatialReference));
    tiling->setLevelsOfDetail(levels);
    *extent = std::make_shared<EnvelopeImpl>(minX, minY, maxX, maxY, spatialReference);
    m_tileTable = table;
    return tiling;
}

void MobileBasemapLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    if (!m_db || m_tileTable.isEmpty()) {
        setTileError(key, QStringLiteral("The mobile basemap is not open"));
        return;
    }
    SqliteStatement statement(m_db,
        QStringLiteral(
            "SELECT tile_data FROM %1 WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3")
            .arg(basemapIdentifier(m_tileTable)));
    statement.bindInteger(1, key->level());
    statement.bindInteger(2, key->column());
    statement.bindInteger(3, key->row());
    const int step = statement.step();
    if (step == SQLITE_DONE) {
        setNoDataTile(key);
    } else if (step != SQLITE_ROW) {
        setTileError(key,
            QStringLiteral("Failed to read tile %1 of %2: %3")
                .arg(key->text(), m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
    } else {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement.get(), 0));
        setTileData(key, QByteArray(bytes, sqlite3_column_bytes(statement.get(), 0)));
    }
}

} // namespace QGVImpl
