#pragma once

#include "RasterImpl.h"

#include <QStringList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class AddRastersParametersImpl;
class ErrorImpl;
class GeodatabaseImpl;
class SpatialReferenceImpl;
class TaskWatcherImpl;

// A mosaic dataset: a named list of raster files kept in an SQLite file (a mosaic file of its own or a
// geodatabase), drawn as one raster, GDAL's in-memory VRT of its files. The file holds two tables:
//   qelvo_mosaic_datasets(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE COLLATE NOCASE,
//                         srs_wkid INTEGER, srs_wkt TEXT)          -- one row per dataset, creation order
//   qelvo_mosaic_rasters(id INTEGER PRIMARY KEY AUTOINCREMENT, dataset_id INTEGER REFERENCES
//                        qelvo_mosaic_datasets(id) ON DELETE CASCADE, path TEXT, min_x REAL, min_y REAL,
//                        max_x REAL, max_y REAL, cell_x REAL, cell_y REAL, bands INTEGER)
// A raster's path is relative to the SQLite file's folder when it lies below it, absolute otherwise; its
// extent is in the dataset's spatial reference.
class MosaicDatasetRasterImpl : public RasterImpl
{
    Q_OBJECT

public:
    MosaicDatasetRasterImpl();
    MosaicDatasetRasterImpl(const QString &path, const QString &tableName);
    ~MosaicDatasetRasterImpl() override;

    Qelvo::TerrikRuntime::RasterType rasterType() const override
    {
        return Qelvo::TerrikRuntime::RasterType::RasterTypeMosaicDatasetRaster;
    }

    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name) { m_tableName = name; }

    // Adds rasters off the GUI thread; addRastersCompleted reports the end (null error: added).
    std::shared_ptr<TaskWatcherImpl> addRasters(const std::shared_ptr<AddRastersParametersImpl> &parameters);

    // Makes the file when missing and a new dataset in it; null with the reason in error when refused.
    static std::shared_ptr<MosaicDatasetRasterImpl> create(const QString &path, const QString &name,
        const std::shared_ptr<SpatialReferenceImpl> &reference, QString *error = nullptr);
    static std::shared_ptr<MosaicDatasetRasterImpl> create(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name,
        const std::shared_ptr<SpatialReferenceImpl> &reference, QString *error = nullptr);
    // Drops one dataset and its rows; false with the reason when there is none of that name.
    static bool remove(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name, QString *error = nullptr);
    static bool remove(const QString &path, const QString &name, QString *error = nullptr);
    // The datasets of the file in creation order; empty for a file without any or no SQLite file.
    static QStringList tableNames(const QString &path);

signals:
    void addRastersCompleted(const QUuid &taskId, const std::shared_ptr<ErrorImpl> &error);

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_tableName;
};

} // namespace QGVImpl
