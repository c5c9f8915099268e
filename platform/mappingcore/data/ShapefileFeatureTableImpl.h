#pragma once

#include "FeatureTableImpl.h"

#include <memory>

namespace QGVImpl {

class LocalStore;
class ShapefileInfoImpl;

// A shapefile (.shp, .shx, .dbf; .prj, .cpg, .qix and .shp.xml when present), read through shapelib.
// Loading copies the records into a feature store of the core's own (LocalStore), so queries keep the
// store's one where-clause dialect and its guards. Rules:
// - object ids are the record numbers, from 1; a null shape is a feature without geometry;
// - DBF C is Text; N without decimals up to 9 digits Int32, wider Float64; N or F with decimals Float64;
//   D Date (UTC midnight); L and every other kind Text;
// - the spatial reference is the .prj's well-known text as PROJ reads it; none without a .prj;
// - texts are decoded with the .cpg's encoding ("UTF-8", "1252", "ISO-8859-1" ...), else UTF-8;
// - point, multipoint, arc and polygon shapes, with Z (then hasZ) or M (then hasM); multipatch shapes and
//   files shapelib cannot open fail to load with a clear error;
// - spatialIndexEnabled is true when a .qix that shapelib can open is beside the file;
// - the metadata is the .shp.xml beside the file (ShapefileInfoImpl); none without one.
// The copy runs on a worker of the core, so loading a large file does not hold up the table's thread.
// The table is read-only: edits fail with "The table is not editable" and the files are never written.
class ShapefileFeatureTableImpl : public FeatureTableImpl
{
    Q_OBJECT

public:
    ShapefileFeatureTableImpl();
    explicit ShapefileFeatureTableImpl(const QString &path);
    ~ShapefileFeatureTableImpl() override;

    Qelvo::TerrikRuntime::FeatureTableType featureTableType() const override;

    // The .shp file's path (the store's own path is not the shapefile's).
    QString path() const { return m_shapefilePath; }
    void setPath(const QString &path) { m_shapefilePath = path; }
    std::shared_ptr<ShapefileInfoImpl> info() const { return m_info; }
    bool spatialIndexEnabled() const { return m_spatialIndexEnabled; }
    // Releases the copied rows; the files were closed when loading ended.
    void close();

protected:
    void loadContent(const LoadDone &done) override;

private:
    // Reads the shapefile into the store; runs on a worker, so it touches nothing of the table.
    static bool copyRecords(
        const QString &shapefilePath, LocalStore *store, const QString &tableName, QString *error);
    static bool readSpatialIndex(const QString &qixPath);

    QString m_shapefilePath;
    std::shared_ptr<LocalStore> m_store;
    std::shared_ptr<ShapefileInfoImpl> m_info;
    bool m_spatialIndexEnabled = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl>)
