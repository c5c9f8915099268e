#pragma once

#include "CoreEnums.h"
#include "GeometryModel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace QGVImpl {

class FieldImpl;
class SpatialReferenceImpl;

// A feature store of the core's own making, for rows that come from elsewhere (a shapefile, a feature
// collection): one GeoPackage file in the temporary folder, in the layout the feature store reads, with one
// feature table. The rows are copied in, and from then on queries, counts, extents, statistics and edits
// are the feature store's, with its one where-clause dialect and its guards. It is a file rather than an
// SQLite ":memory:" database because the store's queries run on connections of their own, on the core's
// workers, which a ":memory:" database cannot share. The file goes with the object that holds its path.
//
// Layout: the object id column is the OID field's name, or "fid"; the geometry column is the geometry
// field's name, or "geometry"; other fields become columns of a declared type the store reads back as the
// same field type (Int16 SMALLINT, Int32 INTEGER, Float32 FLOAT, Float64 DOUBLE, Text TEXT(n), Date
// DATETIME, GlobalID and GUID TEXT, Blob BLOB). The spatial reference is stored by its WKID under EPSG, or
// by its text under the id 100000.
class LocalStore
{
public:
    LocalStore();
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // A path of its own in the temporary folder; the file is made by begin and removed by the destructor.
    QString path() const { return m_path; }

    // Writes the file anew with the table's schema and leaves a transaction open for the rows.
    bool begin(const QString &tableName, const QList<std::shared_ptr<FieldImpl>> &fields,
        Qelvo::TerrikRuntime::GeometryType geometryType, bool hasZ, bool hasM,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference, QString *error);
    // One row: values in the order of the fields given to begin (OID and geometry fields skipped), the object
    // id (-1: the next one), the geometry (null or empty: none). Rows are written a batch at a time, so a
    // row that cannot be written may fail a later insert or finish.
    bool insert(
        qint64 objectId, const QVector<QVariant> &values, const GeometryModel *geometry, QString *error);
    // Ends the rows; the store is then ready to be opened by a feature table.
    bool finish(QString *error);
    // The x and y bounds of the vertices (those with both) of the geometries written; false when none has
    // one. A table over the store takes its extent from here rather than reading every geometry again.
    bool extent(Vertex *lower, Vertex *upper) const;

    // The stored fields: those given to begin with the OID and geometry fields added when missing.
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }

    // Every row of a store file, synchronously, for readers that need all of them at once (iterators, JSON).
    struct StoredRow
    {
        qint64 objectId = -1;
        QList<QPair<QString, QVariant>> attributes;
        GeometryModel geometry;
    };
    static bool readAll(
        const QString &path, const QString &tableName, QList<StoredRow> *rows, QString *error);

private:
    struct Pending
    {
        qint64 objectId = -1;
        // The id is the next one SQLite would give, so the row may be written without it.
        bool next = false;
        QVector<QVariant> values;
        QByteArray geometry;
    };
    void close();
    // Binds the pending rows from the first, one row's parameters after another, from parameter 1; the
    // object id first unless the statement has none.
    void bindPending(sqlite3_stmt *stmt, int first, int count, bool withId);
    bool writePending(QString *error);

    QString m_path;
    sqlite3 *m_db = nullptr;
    // One row, and a batch of rows: each statement's run costs about as much as its rows. Each with the
    // object id, and without it for rows whose ids come in order: SQLite then appends the row without
    // first looking for its id.
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_insertBatch = nullptr;
    sqlite3_stmt *m_insertNext = nullptr;
    sqlite3_stmt *m_insertNextBatch = nullptr;
    int m_batchRows = 1;
    QVector<Pending> m_pending;
    // The largest id given so far, while every row had one.
    qint64 m_lastId = 0;
    bool m_idsKnown = true;
    QList<std::shared_ptr<FieldImpl>> m_fields;
    int m_srsId = 0;
    int m_valueCount = 0;
    bool m_hasGeometry = false;
    bool m_hasExtent = false;
    Vertex m_lower;
    Vertex m_upper;
};

} // namespace QGVImpl
