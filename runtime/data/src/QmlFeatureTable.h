/*
 * Declares the QML type for a feature table and the factory that finds the wrapper for a core
 * table. The wrapper shares ownership of the core table through m_table, but keeps statuses and
 * query results itself, so QML reads those from here. QML starts a call, keeps the task id it gets
 * back and learns of the end through change signals. The guarded operations have one entry each in
 * m_ops, while feature queries share a status, a list of pending ids and a bounded store of
 * results. Subclasses can add their own feature queries to that store through
 * queryFeaturesStarted.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlPopupDefinition.h"

#include <QList>
#include <QPair>
#include <QQmlListProperty>
#include <QUuid>
#include <QVariantMap>

#include <array>
#include <memory>

namespace QGVImpl {
class EnvelopeImpl;
class FeatureQueryResultImpl;
class FeatureTableImpl;
class FieldImpl;
class StatisticsQueryResultImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlFeature;
class QmlFeatureLayer;
class QmlFeatureQueryResult;
class QmlField;
class QmlGeometry;
class QmlQueryParameters;
class QmlSpatialReference;
class QmlStatisticsQueryParameters;
class QmlStatisticsQueryResult;

// Base of every feature table ("FeatureTable"): its schema, loading, popups, the making of features, and
// the edits and queries, each guarded edit or count/extent query running one at a time per table.
class QmlFeatureTable : public QmlObject,
                        public QmlLoadable,
                        public QmlCancelable,
                        public QmlPopupSource,
                        public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(bool hasZ READ hasZ NOTIFY hasZChanged REVISION 2)
    Q_PROPERTY(bool hasM READ hasM NOTIFY hasMChanged REVISION 2)
    Q_PROPERTY(bool hasGeometry READ hasGeometry CONSTANT)
    Q_PROPERTY(bool editable READ editable CONSTANT)
    Q_PROPERTY(QString numberOfFeatures READ numberOfFeatures CONSTANT)
    Q_PROPERTY(double numberOfFeaturesAsInt READ numberOfFeaturesAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QmlEnums::FeatureTableType featureTableType READ featureTableType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QString tableName READ tableName CONSTANT)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged REVISION 3)
    Q_PROPERTY(QmlFeatureLayer *featureLayer READ featureLayer CONSTANT)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addFeatureStatus READ addFeatureStatus NOTIFY addFeatureStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addFeaturesStatus READ addFeaturesStatus NOTIFY addFeaturesStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus deleteFeatureStatus READ deleteFeatureStatus NOTIFY deleteFeatureStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus deleteFeaturesStatus READ deleteFeaturesStatus NOTIFY
            deleteFeaturesStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus updateFeatureStatus READ updateFeatureStatus NOTIFY updateFeatureStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus updateFeaturesStatus READ updateFeaturesStatus NOTIFY
            updateFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus queryExtentStatus READ queryExtentStatus NOTIFY queryExtentStatusChanged
            REVISION 2)
    Q_PROPERTY(QmlEnums::TaskStatus queryFeatureCountStatus READ queryFeatureCountStatus NOTIFY
            queryFeatureCountStatusChanged REVISION 2)
    Q_PROPERTY(
        QmlEnums::TaskStatus queryFeaturesStatus READ queryFeaturesStatus NOTIFY queryFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus queryStatisticsStatus READ queryStatisticsStatus NOTIFY
            queryStatisticsStatusChanged REVISION 2)
    Q_PROPERTY(
        QmlEnvelope *queryExtentResult READ queryExtentResult NOTIFY queryExtentStatusChanged REVISION 2)
    Q_PROPERTY(int queryFeatureCountResult READ queryFeatureCountResult NOTIFY queryFeatureCountStatusChanged
            REVISION 2)
    Q_PROPERTY(
        QmlFeatureQueryResult *queryFeaturesResult READ queryFeaturesResult NOTIFY queryFeaturesResultChanged)
    Q_PROPERTY(QVariantMap queryFeaturesResults READ queryFeaturesResults NOTIFY queryFeaturesResultsChanged)
    // A new wrapper over the last statistics answer at every read; null before one or after a failure.
    Q_PROPERTY(QmlStatisticsQueryResult *queryStatisticsResult READ queryStatisticsResult NOTIFY
            queryStatisticsStatusChanged REVISION 2)
    Q_PROPERTY(int maxQueryFeaturesResultsToStore READ maxQueryFeaturesResultsToStore WRITE
            setMaxQueryFeaturesResultsToStore NOTIFY maxQueryFeaturesResultsToStoreChanged)
    Q_PROPERTY(
        bool popupEnabled READ popupEnabled WRITE setPopupEnabled NOTIFY popupEnabledChanged REVISION 1)
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition WRITE setPopupDefinition NOTIFY
            popupDefinitionChanged REVISION 1)

public:
    using QueryResultPair = QPair<QUuid, std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>;

    QmlFeatureTable(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table, QObject *parent);
    ~QmlFeatureTable() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Returns what cancelTask_ reports; the list of pending feature queries is touched only when
    // that is true.
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // Virtual, so a subclass can return its own core type. rtObject calls this one and follows an
    // override, while the popup source accessors use m_table directly.
    virtual const QGVImpl::FeatureTableImpl *rtFeatureTableImpl() const;
    virtual QGVImpl::FeatureTableImpl *rtFeatureTableImpl();
    virtual const QGVImpl::FeatureTableImpl *rtObject() const;
    virtual QGVImpl::FeatureTableImpl *rtObject();
    const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const override;
    QGVImpl::PopupSourceImpl *rtPopupSourceImpl() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;
    QObject *qobject() override { return this; }
    bool popupEnabled() const override;
    void setPopupEnabled(bool enabled) override;
    QmlPopupDefinition *popupDefinition() const override;
    void setPopupDefinition(QmlPopupDefinition *definition) override;

    // Hands out a share in the table, so a caller can keep the core object alive after this
    // wrapper is gone.
    std::shared_ptr<QGVImpl::FeatureTableImpl> rtFeatureTableImplSP() { return m_table; }
    std::shared_ptr<QGVImpl::FeatureTableImpl> rtFeatureTableImplSP() const { return m_table; }

    QmlEnvelope *extent() const;
    // Not const, because the first read fills m_fields.
    QQmlListProperty<QmlField> fields();
    QmlEnums::GeometryType geometryType() const;
    bool hasZ() const;
    bool hasM() const;
    bool hasGeometry() const;
    bool editable() const;
    QString numberOfFeatures() const;
    // Not const, because it passes this object to the number helper, which reports counts that a
    // double cannot hold.
    double numberOfFeaturesAsInt();
    QmlEnums::FeatureTableType featureTableType() const;
    QmlSpatialReference *spatialReference() const;
    QString tableName() const;
    QString displayName() const;
    void setDisplayName(const QString &displayName);
    QmlFeatureLayer *featureLayer() const;
    QmlError *loadError() const;

    // The guarded statuses start as ready. Each getter has to name the same operation as the
    // signal in its property's NOTIFY, or QML would not see the change.
    QmlEnums::TaskStatus addFeatureStatus() const { return m_ops[AddFeature].status; }
    QmlEnums::TaskStatus addFeaturesStatus() const { return m_ops[AddFeatures].status; }
    QmlEnums::TaskStatus deleteFeatureStatus() const { return m_ops[DeleteFeature].status; }
    QmlEnums::TaskStatus deleteFeaturesStatus() const { return m_ops[DeleteFeatures].status; }
    QmlEnums::TaskStatus updateFeatureStatus() const { return m_ops[UpdateFeature].status; }
    QmlEnums::TaskStatus updateFeaturesStatus() const { return m_ops[UpdateFeatures].status; }
    QmlEnums::TaskStatus queryExtentStatus() const { return m_ops[QueryExtent].status; }
    QmlEnums::TaskStatus queryFeatureCountStatus() const { return m_ops[QueryFeatureCount].status; }
    // Kept outside m_ops, because one status covers all feature queries in flight.
    QmlEnums::TaskStatus queryFeaturesStatus() const { return m_queryFeaturesStatus; }
    QmlEnums::TaskStatus queryStatisticsStatus() const { return m_ops[QueryStatistics].status; }

    QmlEnvelope *queryExtentResult() const;
    // It is 0 until the first count arrives, and 0 can also be a true count, so read it together
    // with queryFeatureCountStatus. Larger counts are cut to the largest int.
    int queryFeatureCountResult() const { return m_queryFeatureCountResult; }
    QmlFeatureQueryResult *queryFeaturesResult() const;
    // Holds one entry for each stored query, so at most maxQueryFeaturesResultsToStore of them.
    QVariantMap queryFeaturesResults() const;
    QmlStatisticsQueryResult *queryStatisticsResult() const;
    int maxQueryFeaturesResultsToStore() const { return m_maxQueryFeaturesResultsToStore; }
    // Zero and negative values are ignored, which leaves room for at least one result.
    void setMaxQueryFeaturesResultsToStore(int max);

    // Null when the core returns no field for the name.
    Q_INVOKABLE QmlField *field(const QString &fieldName) const;
    Q_INVOKABLE QmlFeature *createFeature();
    Q_INVOKABLE QmlFeature *createFeatureWithAttributes(const QVariantMap &attributes, QmlGeometry *geometry);
    Q_INVOKABLE bool canAdd() const;
    Q_INVOKABLE bool canDelete(QmlFeature *feature) const;
    Q_INVOKABLE bool canUpdate(QmlFeature *feature) const;
    Q_INVOKABLE bool canEditGeometry() const;
    // Like the other guarded calls, returns the task id as text, or the invalid id while an
    // earlier addFeature is still running. The outcome comes later through the status signal.
    Q_INVOKABLE QString addFeature(QmlFeature *feature);
    Q_INVOKABLE QString addFeatures(const QVariant &features);
    Q_INVOKABLE QString deleteFeature(QmlFeature *feature);
    Q_INVOKABLE QString deleteFeatures(const QVariant &features);
    Q_INVOKABLE QString updateFeature(QmlFeature *feature);
    Q_INVOKABLE QString updateFeatures(const QVariant &features);
    Q_REVISION(2) Q_INVOKABLE QString queryExtent(QmlQueryParameters *parameters);
    Q_REVISION(2) Q_INVOKABLE QString queryFeatureCount(QmlQueryParameters *parameters);
    // Unlike the guarded calls around it, this may be called again while earlier queries are still
    // running.
    Q_INVOKABLE QString queryFeatures(QmlQueryParameters *parameters);
    Q_REVISION(2) Q_INVOKABLE QString queryStatistics(QmlStatisticsQueryParameters *parameters);

    // For subclasses with an objects list: a popup definition among the children becomes the table's.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    // Registers a features query a subclass started, so that it shares the status and the stored results.
    void queryFeaturesStarted(const QUuid &taskId);

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void addFeatureStatusChanged();
    void addFeaturesStatusChanged();
    void deleteFeatureStatusChanged();
    void deleteFeaturesStatusChanged();
    void updateFeatureStatusChanged();
    void updateFeaturesStatusChanged();
    // Raised when the shared status moves, not once per query: three overlapping queries give one
    // change to in progress and one more when the last has ended.
    void queryFeaturesStatusChanged();
    // Raised for each pending query that completes, failed ones included, and before any status
    // change it brings about.
    void queryFeaturesResultChanged();
    void queryFeaturesResultsChanged();
    void maxQueryFeaturesResultsToStoreChanged();
    // Also announces queryExtentResult, so that result has to be in place before this is emitted.
    // The count and statistics signals below serve their results the same way. Q_REVISION hides a
    // signal from QML code whose import is registered with a lower revision.
    Q_REVISION(2) void queryExtentStatusChanged();
    Q_REVISION(2) void queryFeatureCountStatusChanged();
    Q_REVISION(2) void queryStatisticsStatusChanged();
    Q_REVISION(2) void hasZChanged();
    Q_REVISION(2) void hasMChanged();
    Q_REVISION(3) void displayNameChanged();
    Q_REVISION(1) void popupEnabledChanged();
    Q_REVISION(1) void popupDefinitionChanged();

protected:
    // The guarded operations of the base; subclasses keep their own the same way.
    enum Operation {
        // The values index both m_ops and the table of texts in the .cpp, so a new entry has to be
        // added at the same position there.
        AddFeature,
        AddFeatures,
        DeleteFeature,
        DeleteFeatures,
        UpdateFeature,
        UpdateFeatures,
        QueryExtent,
        QueryFeatureCount,
        QueryStatistics,
        // Not an operation but the number of them, which sizes m_ops, so it must stay last.
        OperationCount
    };

    // The constructor calls this when there is a table. Calling it again replaces the table's
    // connections instead of adding to them.
    void connectSignals();

private:
    // State of one guarded operation. A null running means that no started task is being waited
    // for, whatever the status says.
    struct GuardedOperation
    {
        QmlEnums::TaskStatus status = QmlEnums::TaskStatus::TaskStatusReady;
        // The task the running call started; completions of any other task are not its own.
        QUuid running;
    };

    // start is called within this call and is not kept. It is skipped when the operation is still
    // in progress or when there is no table.
    QString startGuarded(
        Operation operation, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &start);
    // True when the completion belongs to the run in progress, which it then ends.
    bool takeCompletion(Operation operation, const QUuid &taskId);
    // Each status property has its own NOTIFY signal, so the operation has to be mapped to the
    // right one.
    void emitStatusChanged(Operation operation);
    void editCompleted(Operation operation, const QUuid &taskId, bool success);
    // A null result stands for a failed query.
    void queryFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void trimStoredResults();

    // Set once in the constructor and not replaced later. It may be null, so each use needs a
    // check.
    std::shared_ptr<QGVImpl::FeatureTableImpl> m_table;
    // Null before the first answer and after a failed query. Starting a new query does not clear
    // it, so the old extent stays readable until the next one completes.
    std::shared_ptr<QGVImpl::EnvelopeImpl> m_queryExtentResult;
    std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> m_queryStatisticsResult;
    int m_queryFeatureCountResult = 0;
    // A fixed-size array, so the status address that startGuarded gives to trackTask stays valid
    // as long as this object lives. A container that can move its elements would break that.
    std::array<GuardedOperation, OperationCount> m_ops;
    // In order of completion, oldest first: trimming takes from the front, and queryFeaturesResult
    // reads the back.
    QList<QueryResultPair> m_queryResults;
    // Feature queries that have started and have neither completed nor been cancelled.
    // m_queryFeaturesStatus is in progress exactly while this list has entries, and code that
    // changes one must keep the other in step.
    QList<QUuid> m_pendingQueries;
    int m_maxQueryFeaturesResultsToStore = 10;
    // Kept so that connectSignals can undo them before it connects again.
    QList<QMetaObject::Connection> m_connections;
    QmlEnums::TaskStatus m_queryFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fields;
    // Holds only the latest failed task, and is compared by the feature count handler alone.
    QUuid m_failedQuery;
};

// Holds only a static function; the deleted constructor keeps anyone from making an instance.
class QmlFeatureTableFactory
{
public:
    QmlFeatureTableFactory() = delete;

    // The table's one wrapper, made on first need; null for null and for table types whose wrappers are
    // not built yet.
    static QmlFeatureTable *create(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table);
};
