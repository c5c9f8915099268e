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
// - spatialIndexEnabled is true when a .qix beside the file names each of its records once; spatial
//   queries then read only the records whose boxes the index finds meeting the query's;
// - the metadata is the .shp.xml beside the file (ShapefileInfoImpl); none without one.
// - records the .dbf marks deleted are skipped; the object ids of the others stay their record numbers.
// The copy runs on a worker of the core, so loading a large file does not hold up the table's thread.
// The table is editable when the .shp, .shx, .dbf and their folder are writable. Each add, update or
// delete call is written to copies of the three files beside them, which then replace them, so a failed
// write leaves the files as they were; a .qix is built again, and .prj, .cpg and .shp.xml stay as they are.
// A journal names the copies before the first replace and goes after the last: a load finishes a replace
// that a crash cut short before it reads, and drops copies that no journal names. The replaced files are
// kept (hard links) until the last replace, so a replace that fails after others put the old files back.
// Adds append records, deletes mark the .dbf record deleted (object ids stay record numbers), and a value
// that does not fit its .dbf field fails the whole call.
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
    bool schemaRead(QString *error) override;
    bool editRecorded(Qelvo::TerrikRuntime::EditOperation operation, FeatureImpl *feature, qint64 objectId,
        QString *error) override;
    bool editsFinished(QString *error) override;
    void editsUndone() override;
    bool spatialCandidates(const GeometryModel &geometry, QSet<qint64> *objectIds) const override;

public:
    // The records (from 0) of a .qix whose boxes meet the one from lower to upper, each below records;
    // false for a file that is no index or names a record the shapefile does not have.
    static bool searchSpatialIndex(
        const QString &qixPath, int records, const double lower[2], const double upper[2], QSet<int> *found);

private:
    // Reads the shapefile into the store; runs on a worker, so it touches nothing of the table.
    static bool copyRecords(const QString &shapefilePath, LocalStore *store, const QString &tableName,
        int *fileRecords, QString *error);
    struct EditFiles;
    bool beginFileEdit(QString *error);
    static bool undoRenames(EditFiles *edit, int done);
    // The store's row of the object id, written to the copies as their record.
    bool writeRecord(int record, qint64 objectId, bool append, QString *error);
    static bool readSpatialIndex(const QString &qixPath, int records);

    QString m_shapefilePath;
    std::shared_ptr<LocalStore> m_store;
    std::shared_ptr<ShapefileInfoImpl> m_info;
    bool m_spatialIndexEnabled = false;
    // Records in the files, deleted ones too: the next added record's number.
    int m_fileRecords = 0;
    QByteArray m_cpg;
    std::unique_ptr<EditFiles> m_edit;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl>)
