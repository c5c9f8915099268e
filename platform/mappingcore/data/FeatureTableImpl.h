#pragma once

#include "CoreEnums.h"
#include "LoadableImpl.h"
#include "PopupSourceImpl.h"
#include "Vertex.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace QGVImpl {

class AttributeListImpl;
class ChunkArena;
class EnvelopeImpl;
class FeatureImpl;
class FeatureLayerImpl;
class FeatureQueryResultImpl;
class FieldImpl;
class GeometryImpl;
class GeometryModel;
class QueryConnections;
class OrderByImpl;
class QueryParametersImpl;
class SpatialReferenceImpl;
class StatisticsQueryParametersImpl;
class StatisticsQueryResultImpl;
class TaskCancel;
class TaskGate;
class TaskWatcherImpl;

// A feature table over one feature table of a GeoPackage file (SQLite). Loading opens the file and reads
// the schema; before it has loaded, the schema reads are empty (no fields, unknown geometry type, no
// extent or spatial reference, count 0) and every query or edit fails with "The table is not loaded".
// Queries, counts and extents read on the core's workers, each over a read-only connection of its own and
// within the bounds of QueryConnections; edits run on the table's thread with its own connection, and never
// while a read runs, so a read sees the table before an edit or after it. Each ends with its completion
// signal on the table's thread; a failure also emits errorOccurred. Outside text (where clauses, field
// names) never changes what the SQL does beyond filtering and ordering the table's rows: values are bound,
// names quoted, and the where clause is checked to be one expression and prepared under an authorizer that
// allows reading this table only.
//
// Statistics (queryStatistics) are one SQL statement over the rows a feature query with the same where
// clause and geometry selects, grouped by the group-by fields, on a worker like the queries. A time extent
// filters nothing: these tables keep no time. Names: group-by names must be fields; order-by names must be
// a definition's result name (see below) or one of the group-by fields, as ordering groups by any other
// field has no defined answer; every name is quoted. Per definition: count counts non-null values;
// average, minimum, maximum and sum are SQLite's avg, min, max and sum (an integer sum of integers);
// standard deviation and variance are sample statistics (divided by n - 1) over the integer and real
// values, from an aggregate of the core's own registered on the query's connection, null for fewer than
// two values. Average, sum, standard deviation and variance need a numeric field (integer, real or the
// object id); minimum and maximum any field but the geometry and blobs; count any field. A record maps
// each group-by name, as the query wrote it, to the group's value, and each statistic's result name (its
// output alias, or "<type>_<field>" without one, as "sum_pop" or "standarddeviation_pop") to its value;
// nulls are null variants. No definition, a missing or unknown field, an unfit field, two statistics of one
// result name or a field grouped twice end the query with an error and no result.
class FeatureTableImpl : public LoadableImpl,
                         public PopupSourceImpl,
                         public std::enable_shared_from_this<FeatureTableImpl>
{
    Q_OBJECT

public:
    FeatureTableImpl(const QString &path, const QString &tableName);
    ~FeatureTableImpl() override;

    virtual Qelvo::TerrikRuntime::FeatureTableType featureTableType() const;

    QString path() const { return m_path; }
    QString tableName() const { return m_tableName; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }
    // Names match without regard to case; null for none.
    std::shared_ptr<FieldImpl> field(const QString &name) const;
    // Appends " ORDER BY" and the fields (each a field of this table, quoted) to sql when there are any;
    // false with *error for a name that is no field.
    bool orderByText(
        const QList<std::shared_ptr<OrderByImpl>> &orderByFields, QString *sql, QString *error) const;
    Qelvo::TerrikRuntime::GeometryType geometryType() const { return m_geometryType; }
    bool hasZ() const { return m_hasZ; }
    bool hasM() const { return m_hasM; }
    bool hasGeometry() const { return !m_geometryColumn.isEmpty(); }
    bool editable() const { return m_editable; }
    qint64 numberOfFeatures() const { return m_count; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }

    std::shared_ptr<FeatureLayerImpl> featureLayer() const { return m_layer.lock(); }
    void setFeatureLayer(const std::shared_ptr<FeatureLayerImpl> &layer) { m_layer = layer; }

    bool canAdd() const { return m_editable; }
    bool canDelete(const std::shared_ptr<FeatureImpl> &feature) const;
    bool canUpdate(const std::shared_ptr<FeatureImpl> &feature) const;
    bool canEditGeometry() const { return m_editable && hasGeometry(); }

    // A new feature of this table, not stored: every attribute null, or the entries of the map whose names
    // are columns (the object id column excepted).
    std::shared_ptr<FeatureImpl> createFeature();
    std::shared_ptr<FeatureImpl> createFeature(
        const QVariantMap &attributes, const std::shared_ptr<GeometryImpl> &geometry);

    std::shared_ptr<TaskWatcherImpl> addFeature(const std::shared_ptr<FeatureImpl> &feature);
    std::shared_ptr<TaskWatcherImpl> addFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    std::shared_ptr<TaskWatcherImpl> updateFeature(const std::shared_ptr<FeatureImpl> &feature);
    std::shared_ptr<TaskWatcherImpl> updateFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    std::shared_ptr<TaskWatcherImpl> deleteFeature(const std::shared_ptr<FeatureImpl> &feature);
    std::shared_ptr<TaskWatcherImpl> deleteFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    // Virtual for tables whose rows live elsewhere first (a service's).
    virtual std::shared_ptr<TaskWatcherImpl> queryFeatures(
        const std::shared_ptr<QueryParametersImpl> &parameters);
    virtual std::shared_ptr<TaskWatcherImpl> queryFeatureCount(
        const std::shared_ptr<QueryParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> queryExtent(const std::shared_ptr<QueryParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> queryStatistics(
        const std::shared_ptr<StatisticsQueryParametersImpl> &parameters);

    // Reads the feature's stored row again into it; false when the row is gone or the feature is not ours.
    bool refreshFeature(FeatureImpl *feature);

signals:
    void addFeatureCompleted(const QUuid &taskId, bool success);
    void addFeaturesCompleted(const QUuid &taskId, bool success);
    void deleteFeatureCompleted(const QUuid &taskId, bool success);
    void deleteFeaturesCompleted(const QUuid &taskId, bool success);
    void updateFeatureCompleted(const QUuid &taskId, bool success);
    void updateFeaturesCompleted(const QUuid &taskId, bool success);
    void queryExtentCompleted(const QUuid &taskId, const std::shared_ptr<QGVImpl::EnvelopeImpl> &extent);
    void queryFeatureCountCompleted(const QUuid &taskId, unsigned long long count);
    // Emitted just before the completion of a query that failed, whose answer is then no answer.
    void queryFailed(const QUuid &taskId);
    void queryFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    // A null result: the query failed, and errorOccurred said why just before.
    void queryStatisticsCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> &result);

protected:
    void loadContent(const LoadDone &done) override;
    // For tables whose rows live in a store of the core's own making (shapefiles, feature collections): the
    // store's file and table, set before loading; a store that is not editable opens read-only.
    void setStore(const QString &path, const QString &tableName, bool editable);
    // The extent of a store's geometries as it was written (see LocalStore::extent), for the next load
    // alone, which then need not read every geometry for it.
    void setStoreExtent(bool any, const Vertex &lower, const Vertex &upper);

    // For the tables of one file that share its connection (a geodatabase, whose transactions span its
    // tables): set before loading, used instead of opening the file, never closed by the table.
    void setSharedDatabase(const std::shared_ptr<sqlite3> &db) { m_sharedDb = db; }
    // Ends the table's use of its file: later queries and edits fail with why.
    void closeDatabase(const QString &why);

    // For the kinds of table built on this store (the Terrik tables).
    sqlite3 *database() const { return m_db; }
    // Points a table that has not loaded yet at its file (a store made while loading).
    void setSource(const QString &path, const QString &tableName)
    {
        m_path = path;
        m_tableName = tableName;
        if (m_displayName.isEmpty())
            m_displayName = tableName;
    }
    std::shared_ptr<TaskGate> gate() const { return m_gate; }
    // Called at the end of a successful schema read, on the table's connection; false fails the load.
    virtual bool schemaRead(QString *error);
    // The feature object of this kind of table, for a row read or a feature made; its memory is taken from
    // the arena when one is given.
    virtual std::shared_ptr<FeatureImpl> newFeature(const std::shared_ptr<AttributeListImpl> &attributes,
        const std::shared_ptr<GeometryImpl> &geometry, ChunkArena *arena = nullptr);
    // Called inside an edit's transaction after each feature's change (objectId: the row's id, before a
    // delete); false undoes the whole call with *error.
    virtual bool editRecorded(
        Qelvo::TerrikRuntime::EditOperation operation, FeatureImpl *feature, qint64 objectId, QString *error);
    // Called inside an edit's transaction once all of a call's features changed (a table whose rows are
    // copies of a file writes the file here); false undoes the whole call with *error.
    virtual bool editsFinished(QString *error);
    // Called when a call's edits were undone, so that a table drops what it prepared for them.
    virtual void editsUndone();
    // For a table with a spatial index (the GeoPackage R-tree of its geometry column, or one of its own): the
    // object ids of every row whose geometry's envelope meets the geometry's (more are allowed, none may be
    // missing). False when it cannot tell; the query then reads every row.
    virtual bool spatialCandidates(const GeometryModel &geometry, QSet<qint64> *objectIds) const;
    // The stored count after rows changed beside the edits (a cache filled from a service).
    void recount();
    // Prepares sql as a where clause's statement: reading tableName and calling the functions a where clause
    // may call, and the more functions named. SQLITE_MISUSE when it is not one read-only statement.
    static int prepareReading(sqlite3 *db, const QByteArray &tableName, const QString &sql,
        const QList<QByteArray> &moreFunctions, sqlite3_stmt **statement, QString *message);

private:
    enum class Edit { Add, Update, Delete };
    struct Row;
    struct Plan;
    struct StatisticsPlan;

    std::shared_ptr<TaskWatcherImpl> startEdit(Edit edit, const QList<std::shared_ptr<FeatureImpl>> &features,
        void (FeatureTableImpl::*completed)(const QUuid &, bool));
    bool runEdits(Edit edit, const QList<std::shared_ptr<FeatureImpl>> &features, QString *error);
    bool editOne(Edit edit, FeatureImpl *feature, QString *error);
    // What a read needs, fixed on the table's thread when it starts.
    Plan plan(const std::shared_ptr<QueryParametersImpl> &parameters, bool withGeometry, bool ordered) const;
    // The plan's rows, one by one to take until it answers false; SQLite's answer code at the end, and
    // its message when that is a failure.
    static int readRows(sqlite3 *db, const Plan &plan, const TaskCancel *cancel,
        const std::function<bool(Row &)> &take, QString *message);
    // As readRows, each row as SQLite holds it until the next is taken (no copies of its values).
    struct RowView;
    static int scanRows(sqlite3 *db, const Plan &plan, const TaskCancel *cancel,
        const std::function<bool(const RowView &)> &take, QString *message);
    static Row rowOf(const Plan &plan, const RowView &view);
    // readRows on a leased connection, on a worker: an empty text, or why it failed.
    static QString read(const std::shared_ptr<QueryConnections> &connections, const Plan &plan,
        const TaskCancel &cancel, const std::function<bool(Row &)> &take);
    static QString scan(const std::shared_ptr<QueryConnections> &connections, const Plan &plan,
        const TaskCancel &cancel, const std::function<bool(const RowView &)> &take);
    class RowBlock;
    static std::shared_ptr<FeatureImpl> featureFromRow(const std::shared_ptr<FeatureTableImpl> &table,
        const QStringList &names, Row &&row, bool withGeometry,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    // The feature of a row of a query's block; its values are made when its attributes are first read.
    static std::shared_ptr<FeatureImpl> featureFromBlock(const std::shared_ptr<FeatureTableImpl> &table,
        const QStringList &names, const std::shared_ptr<const RowBlock> &block, int index, bool withGeometry,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference, ChunkArena *arena);
    StatisticsPlan statisticsPlan(const std::shared_ptr<StatisticsQueryParametersImpl> &parameters) const;
    bool readSchema(QString *error);
    // The fields' aliases and domains from the GeoPackage schema extension (FeatureTableDomains.cpp).
    void readDomains();
    bool exec(const QString &sql, QString *error);
    void setCountStored(qint64 count);
    void fail(const QString &message);
    QString columnList() const;
    void releaseDatabase();
    QString unavailable() const;

    QString m_path;
    QString m_tableName;
    QString m_displayName;
    sqlite3 *m_db = nullptr;
    std::shared_ptr<sqlite3> m_sharedDb;
    QString m_closed;
    std::shared_ptr<QueryConnections> m_readers;
    std::shared_ptr<TaskGate> m_gate;

    QList<std::shared_ptr<FieldImpl>> m_fields;
    QString m_oidColumn;
    QString m_geometryColumn;
    Qelvo::TerrikRuntime::GeometryType m_geometryType
        = Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown;
    bool m_hasZ = false;
    // Once this table writes the file, the file's R-tree no longer narrows spatial reads.
    bool m_rtreeStale = false;
    bool m_hasM = false;
    int m_srsId = 0;
    bool m_editable = false;
    bool m_storeEditable = true;
    // Set by setStoreExtent for the next schema read.
    bool m_hasStoreExtent = false;
    bool m_storeExtentAny = false;
    Vertex m_storeLower;
    Vertex m_storeUpper;
    bool m_hasOgrCount = false;
    qint64 m_count = 0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_extent;
    std::weak_ptr<FeatureLayerImpl> m_layer;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureTableImpl>)
