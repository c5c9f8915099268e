/*
 * Wraps one core feature table for QML and turns its task-based edits and queries into task ids,
 * statuses and signals. A guarded call goes through startGuarded, which refuses a second run of
 * the same operation, starts the core task and notes its id in m_ops. The core's completion
 * signal, wired up in connectSignals, must then get past takeCompletion before it may set a status
 * or a result. Feature queries take a path of their own: several may run at once, tracked in
 * m_pendingQueries, and their answers gather in m_queryResults. The factory at the end picks the
 * wrapper class that fits a core table.
 */
#include "QmlFeatureTable.h"

#include "QmlNumberForms.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "FieldImpl.h"
#include "GeoPackageFeatureTableImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeometryImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlFeature.h"
#include "QmlFeatureCollectionTable.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureQueryResult.h"
#include "QmlField.h"
#include "QmlGeoPackageFeatureTable.h"
#include "QmlGeodatabaseFeatureTable.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlQueryParameters.h"
#include "QmlServiceFeatureTable.h"
#include "QmlShapefileFeatureTable.h"
#include "QmlSpatialReference.h"
#include "QmlStatisticsQueryParameters.h"
#include "QmlStatisticsQueryResult.h"
#include "QmlUtility.h"
#include "QueryParametersImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "ShapefileFeatureTableImpl.h"
#include "SpatialReferenceImpl.h"
#include "StatisticsQueryParametersImpl.h"
#include "StatisticsQueryResultImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QQmlEngine>

#include <limits>

// Gets a feature's core object through QmlFeature's own accessor. The wrapper is dereferenced
// without a check, so it must not be null; implOf below is the form that accepts null.
template<>
std::shared_ptr<QGVImpl::FeatureImpl> toTypeImplSP<QGVImpl::FeatureImpl, QmlFeature>(QmlFeature *wrapper)
{
    return wrapper->rtFeatureImplSP();
}

namespace {

// What a refused call reports: the signature of the method, and the words that fill the gap in
// guardMessage.
struct OperationText
{
    const char *signature;
    const char *message;
};

// Puts one of the messages below in place of %1, so each has to be a noun phrase with its article:
// "a query for extent" gives "There is a query for extent currently in progress". The bytes are
// read as Latin-1, so the entries must keep to that character set.
QString guardMessage(const char *what)
{
    return QStringLiteral(
        "There is %1 currently in progress.Please try again after the current operation completes.")
        .arg(QLatin1String(what));
}

// Indexed by QmlFeatureTable::Operation, so the rows must stand in the order of the enum:
// AddFeature is 0 and takes the first row, QueryExtent is 6 and takes the seventh. A new operation
// needs its row at the matching place, or startGuarded would report another method's text or read
// past the end.
const OperationText operationTexts[] = {
    { "QString QmlFeatureTable::addFeature(QmlFeature*)", "an addFeature operation" },
    { "QString QmlFeatureTable::addFeatures(const QVariant&)", "an addFeatures operation" },
    { "QString QmlFeatureTable::deleteFeature(QmlFeature*)", "a deleteFeature operation" },
    { "QString QmlFeatureTable::deleteFeatures(const QVariant&)", "a deleteFeatures operation" },
    { "QString QmlFeatureTable::updateFeature(QmlFeature*)", "an updateFeature operation" },
    { "QString QmlFeatureTable::updateFeatures(const QVariant&)", "an updateFeatures operation" },
    { "QString QmlFeatureTable::queryExtent(QmlQueryParameters*)", "a query for extent" },
    { "QString QmlFeatureTable::queryFeatureCount(QmlQueryParameters*)", "a query for feature count" },
    { "QString QmlFeatureTable::queryStatistics(QmlStatisticsQueryParameters*)", "a query for statistics" },
};

// Null in, null out: a null feature from QML is handed on as an empty pointer and is not
// dereferenced here.
std::shared_ptr<QGVImpl::FeatureImpl> implOf(QmlFeature *feature)
{
    return feature ? feature->rtFeatureImplSP() : nullptr;
}

std::shared_ptr<QGVImpl::QueryParametersImpl> implOf(QmlQueryParameters *parameters)
{
    return parameters ? parameters->rtQueryParametersImplSP() : nullptr;
}

} // namespace

// A null table is allowed: the wrapper then connects nothing, and its methods return defaults or
// do nothing. With a table, the core object is told of its wrapper before any signal is connected.
QmlFeatureTable::QmlFeatureTable(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table, QObject *parent)
    : QmlObject(parent)
    , m_table(table)
{
    if (m_table) {
        m_table->setOuter(this);
        connectSignals();
    }
}

QmlFeatureTable::~QmlFeatureTable() = default;

void QmlFeatureTable::connectSignals()
{
    // The earlier connections go first, or a second call would have each core signal delivered
    // twice.
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!m_table)
        return;
    using Impl = QGVImpl::FeatureTableImpl;
    auto *impl = m_table.get();
    m_connections += QmlLoadableHelper::connectLoadableSignals(this, impl);
    // The six edit signals share one signature, so one lambda connects them, each with its own
    // operation. The inner lambda copies operation because it runs after this function has
    // returned.
    const auto edit = [this, impl](void (Impl::*signal)(const QUuid &, bool), Operation operation) {
        m_connections.append(
            connect(impl, signal, this, [this, operation](const QUuid &taskId, bool success) {
                editCompleted(operation, taskId, success);
            }));
    };
    edit(&Impl::addFeatureCompleted, AddFeature);
    edit(&Impl::addFeaturesCompleted, AddFeatures);
    edit(&Impl::deleteFeatureCompleted, DeleteFeature);
    edit(&Impl::deleteFeaturesCompleted, DeleteFeatures);
    edit(&Impl::updateFeatureCompleted, UpdateFeature);
    edit(&Impl::updateFeaturesCompleted, UpdateFeatures);
    m_connections.append(connect(impl, &Impl::queryExtentCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::EnvelopeImpl> &extent) {
            if (!takeCompletion(QueryExtent, taskId))
                return;
            // The result and the status are both set before the signal goes out, because
            // queryExtentStatusChanged is also the change signal of queryExtentResult. A failed
            // query replaces the previous extent with null.
            m_queryExtentResult = extent;
            // An extent query that delivers no envelope failed.
            m_ops[QueryExtent].status = extent ? QmlEnums::TaskStatus::TaskStatusCompleted
                                               : QmlEnums::TaskStatus::TaskStatusErrored;
            emit queryExtentStatusChanged();
        }));
    m_connections.append(connect(
        impl, &Impl::queryFeatureCountCompleted, this, [this](const QUuid &taskId, unsigned long long count) {
            if (!takeCompletion(QueryFeatureCount, taskId))
                return;
            constexpr int most = std::numeric_limits<int>::max();
            // A count the core could not make is no count of 0.
            m_ops[QueryFeatureCount].status = m_failedQuery == taskId
                ? QmlEnums::TaskStatus::TaskStatusErrored
                : QmlEnums::TaskStatus::TaskStatusCompleted;
            // The QML property is an int while the core counts in unsigned long long. A count of
            // 3000000000 is stored as 2147483647 and setOverflow is given both numbers; a count of
            // 1200 is stored as it is.
            if (count > static_cast<unsigned long long>(most)) {
                m_queryFeatureCountResult = most;
                QmlNumberForms::setOverflow(this, QStringLiteral("queryFeatureCountResult"),
                    QString::number(count), QString::number(most));
            } else {
                m_queryFeatureCountResult = static_cast<int>(count);
            }
            emit queryFeatureCountStatusChanged();
        }));
    // Feature queries may overlap, so this handler looks the task up in the list of pending ids
    // and does not use takeCompletion.
    m_connections.append(
        connect(impl, &Impl::queryFeaturesCompleted, this, &QmlFeatureTable::queryFeaturesCompleted));
    m_connections.append(connect(impl, &Impl::queryStatisticsCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::StatisticsQueryResultImpl> &result) {
            // Only the running query's own end counts: a cancelled or earlier task's late answer would
            // otherwise end the new one and put its answer in place.
            if (!takeCompletion(QueryStatistics, taskId))
                return;
            m_queryStatisticsResult = result;
            // No answer: the core failed, and its errorOccurred has already set the error.
            m_ops[QueryStatistics].status = result ? QmlEnums::TaskStatus::TaskStatusCompleted
                                                   : QmlEnums::TaskStatus::TaskStatusErrored;
            emit queryStatisticsStatusChanged();
        }));
    // The count signal carries a bare number with no sign of success, so its failure travels
    // separately and the id is kept for the count handler to compare. The extent and statistics
    // handlers tell failure by a null result instead.
    m_connections.append(
        connect(impl, &Impl::queryFailed, this, [this](const QUuid &taskId) { m_failedQuery = taskId; }));
    QmlObject::connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureTable::rtObjectImplSP() const
{
    return m_table;
}

const QGVImpl::FeatureTableImpl *QmlFeatureTable::rtFeatureTableImpl() const
{
    return m_table.get();
}

QGVImpl::FeatureTableImpl *QmlFeatureTable::rtFeatureTableImpl()
{
    return m_table.get();
}

const QGVImpl::FeatureTableImpl *QmlFeatureTable::rtObject() const
{
    return rtFeatureTableImpl();
}

QGVImpl::FeatureTableImpl *QmlFeatureTable::rtObject()
{
    return rtFeatureTableImpl();
}

const QGVImpl::PopupSourceImpl *QmlFeatureTable::rtPopupSourceImpl() const
{
    return m_table.get();
}

QGVImpl::PopupSourceImpl *QmlFeatureTable::rtPopupSourceImpl()
{
    return m_table.get();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlFeatureTable::rtPopupSourceImplSP()
{
    return m_table;
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlFeatureTable::rtPopupSourceImplSP() const
{
    return m_table;
}

// Announces the properties that have a change signal and depend on the table's data. Others, such
// as geometryType and extent, are declared CONSTANT and have no signal to emit.
void QmlFeatureTable::emitLoadablePropertiesChanged()
{
    emit hasZChanged();
    emit hasMChanged();
    emit displayNameChanged();
}

// The cast relies on the QML enum having the same numeric values as the core's. geometryType and
// featureTableType rely on that too.
QmlEnums::LoadStatus QmlFeatureTable::loadStatus() const
{
    return m_table ? static_cast<QmlEnums::LoadStatus>(m_table->loadStatus())
                   : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlFeatureTable::cancelLoad()
{
    if (m_table)
        m_table->cancelLoad();
}

void QmlFeatureTable::load()
{
    if (m_table)
        m_table->load();
}

void QmlFeatureTable::retryLoad()
{
    if (m_table)
        m_table->retryLoad();
}

bool QmlFeatureTable::popupEnabled() const
{
    return m_table && m_table->popupEnabled();
}

void QmlFeatureTable::setPopupEnabled(bool enabled)
{
    // Leaving early on an equal value means that popupEnabledChanged stands for a real change.
    if (!m_table || m_table->popupEnabled() == enabled)
        return;
    m_table->setPopupEnabled(enabled);
    emit popupEnabledChanged();
}

// Builds a new wrapper without a parent at each read, so two reads give two different objects and
// QML should not compare them by identity. extent, spatialReference, loadError and field work the
// same way.
QmlPopupDefinition *QmlFeatureTable::popupDefinition() const
{
    const auto definition = m_table ? m_table->popupDefinition() : nullptr;
    return definition ? javaScriptOwned(new QmlPopupDefinition(definition, nullptr)) : nullptr;
}

// A null definition is passed on to the core as an empty pointer. There is no comparison with the
// current definition, so the signal goes out even when the same one is set again.
void QmlFeatureTable::setPopupDefinition(QmlPopupDefinition *definition)
{
    if (!m_table)
        return;
    m_table->setPopupDefinition(definition ? definition->rtPopupDefinitionImplSP() : nullptr);
    emit popupDefinitionChanged();
}

QmlEnvelope *QmlFeatureTable::extent() const
{
    const auto envelope = m_table ? m_table->extent() : nullptr;
    return envelope ? javaScriptOwned(new QmlEnvelope(envelope, nullptr)) : nullptr;
}

// The list property holds a pointer to m_fields, so the list has to be a member and not a local.
// It is filled at the first read that finds fields in the core table and is not fetched again
// after that; while it is still empty, each read asks the core again.
QQmlListProperty<QmlField> QmlFeatureTable::fields()
{
    if (m_fields.isEmpty() && m_table)
        m_fields = m_table->fields();
    return QQmlListProperty<QmlField>(this, &m_fields, &QmlField::listCount, &QmlField::listAt);
}

QmlEnums::GeometryType QmlFeatureTable::geometryType() const
{
    return m_table ? static_cast<QmlEnums::GeometryType>(m_table->geometryType())
                   : QmlEnums::GeometryType::GeometryTypeUnknown;
}

bool QmlFeatureTable::hasZ() const
{
    return m_table && m_table->hasZ();
}

bool QmlFeatureTable::hasM() const
{
    return m_table && m_table->hasM();
}

bool QmlFeatureTable::hasGeometry() const
{
    return m_table && m_table->hasGeometry();
}

bool QmlFeatureTable::editable() const
{
    return m_table && m_table->editable();
}

// Text keeps a 64-bit count exact, where a double cannot: 9007199254740993, which is 2^53 + 1, has
// no double of its own. Without a table the answer is "0".
QString QmlFeatureTable::numberOfFeatures() const
{
    return QString::number(m_table ? qint64(m_table->numberOfFeatures()) : 0);
}

double QmlFeatureTable::numberOfFeaturesAsInt()
{
    const qint64 count = m_table ? qint64(m_table->numberOfFeatures()) : 0;
    // Above 2^53 a double cannot hold every count; say so rather than hand out a rounded one silently.
    return QmlNumberForms::asDouble(this, count, QStringLiteral("numberOfFeaturesAsInt"));
}

QmlEnums::FeatureTableType QmlFeatureTable::featureTableType() const
{
    return m_table ? static_cast<QmlEnums::FeatureTableType>(m_table->featureTableType())
                   : QmlEnums::FeatureTableType::FeatureTableTypeUnknown;
}

QmlSpatialReference *QmlFeatureTable::spatialReference() const
{
    const auto spatialReference = m_table ? m_table->spatialReference() : nullptr;
    return spatialReference ? javaScriptOwned(new QmlSpatialReference(spatialReference, nullptr)) : nullptr;
}

QString QmlFeatureTable::tableName() const
{
    return m_table ? m_table->tableName() : QString();
}

QString QmlFeatureTable::displayName() const
{
    return m_table ? m_table->displayName() : QString();
}

void QmlFeatureTable::setDisplayName(const QString &displayName)
{
    // An unchanged name returns early, so a binding that writes the same value back raises no
    // further signal.
    if (!m_table || m_table->displayName() == displayName)
        return;
    m_table->setDisplayName(displayName);
    emit displayNameChanged();
}

QmlFeatureLayer *QmlFeatureTable::featureLayer() const
{
    const auto layer = m_table ? m_table->featureLayer() : nullptr;
    // Uses the one-to-one wrapper lookup, where extent and the reads like it build a new object
    // each time.
    return CreateModeOneToOne::wrapperFor<QmlFeatureLayer>(layer);
}

QmlError *QmlFeatureTable::loadError() const
{
    const auto error = m_table ? m_table->loadError() : nullptr;
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlEnvelope *QmlFeatureTable::queryExtentResult() const
{
    return m_queryExtentResult ? javaScriptOwned(new QmlEnvelope(m_queryExtentResult, nullptr)) : nullptr;
}

// Gives the answer of the query that completed last, which need not be the one started last. It is
// null when nothing is stored or when that last query failed, even if older answers are still in
// the store.
QmlFeatureQueryResult *QmlFeatureTable::queryFeaturesResult() const
{
    if (m_queryResults.isEmpty() || !m_queryResults.last().second)
        return nullptr;
    return javaScriptOwned(new QmlFeatureQueryResult(m_queryResults.last().second, nullptr));
}

QVariantMap QmlFeatureTable::queryFeaturesResults() const
{
    QVariantMap results;
    for (const auto &pair : m_queryResults) {
        QmlFeatureQueryResult *result
            = pair.second ? javaScriptOwned(new QmlFeatureQueryResult(pair.second, nullptr)) : nullptr;
        // The key is the task id in the text form of QUuid, with braces. A failed query keeps its
        // key with a null value, so QML can tell it from a query that is unknown or already
        // dropped.
        results.insert(pair.first.toString(), QVariant::fromValue(result));
    }
    return results;
}

QmlStatisticsQueryResult *QmlFeatureTable::queryStatisticsResult() const
{
    return javaScriptOwned<QmlStatisticsQueryResult>(m_queryStatisticsResult);
}

void QmlFeatureTable::setMaxQueryFeaturesResultsToStore(int max)
{
    if (max <= 0 || max == m_maxQueryFeaturesResultsToStore)
        return;
    m_maxQueryFeaturesResultsToStore = max;
    // A lower limit takes effect at once: with 5 results stored, going from 10 to 3 drops the 2
    // oldest. The newest survives, because the limit is at least 1.
    trimStoredResults();
    emit maxQueryFeaturesResultsToStoreChanged();
}

void QmlFeatureTable::trimStoredResults()
{
    while (m_queryResults.size() > m_maxQueryFeaturesResultsToStore)
        m_queryResults.removeFirst();
}

QmlField *QmlFeatureTable::field(const QString &fieldName) const
{
    const auto impl = m_table ? m_table->field(fieldName) : nullptr;
    return impl ? javaScriptOwned(new QmlField(impl, nullptr)) : nullptr;
}

QmlFeature *QmlFeatureTable::createFeature()
{
    return m_table ? QmlFeatureFactory::create(m_table->createFeature()) : nullptr;
}

// The geometry is optional here: null is passed to the core as an empty pointer.
QmlFeature *QmlFeatureTable::createFeatureWithAttributes(const QVariantMap &attributes, QmlGeometry *geometry)
{
    return m_table ? QmlFeatureFactory::create(
               m_table->createFeature(attributes, geometry ? geometry->rtGeometryImplSP() : nullptr))
                   : nullptr;
}

bool QmlFeatureTable::canAdd() const
{
    return m_table && m_table->canAdd();
}

bool QmlFeatureTable::canDelete(QmlFeature *feature) const
{
    return m_table && m_table->canDelete(implOf(feature));
}

bool QmlFeatureTable::canUpdate(QmlFeature *feature) const
{
    return m_table && m_table->canUpdate(implOf(feature));
}

bool QmlFeatureTable::canEditGeometry() const
{
    return m_table && m_table->canEditGeometry();
}

// Common start of the guarded operations. It returns the id of the new task, or the invalid id,
// with the running task left alone, when the same operation is still in progress. Different
// operations do not block one another, since each has its own entry in m_ops.
QString QmlFeatureTable::startGuarded(
    Operation operation, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &start)
{
    GuardedOperation &op = m_ops[operation];
    const OperationText &text = operationTexts[operation];
    if (refuseWhileInProgress(this, op.status, guardMessage(text.message), QML_GEODATABASE(), text.signature))
        return invalidTaskId();
    // start runs only with a table present, which is why the lambdas passed in may use m_table
    // without checking it.
    const auto watcher = m_table ? start() : nullptr;
    // trackTask gets the address of the status and a callback. The callback forgets the running id
    // before it emits, so a completion that still arrives for that task no longer matches.
    const QString taskId = trackTask(watcher, &op.status, [this, operation]() {
        m_ops[operation].running = QUuid();
        emitStatusChanged(operation);
    });
    // takeCompletion compares against this id. For a task that did not start it is null, which
    // matches no completion.
    op.running = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emitStatusChanged(operation);
    return taskId;
}

// Filters completions by task. If query A is cancelled and query B started, A's late signal
// carries A's id while running holds B's, so the result is false and B goes on undisturbed. The
// caller must set the final status after a true result, because this method leaves it in progress.
bool QmlFeatureTable::takeCompletion(Operation operation, const QUuid &taskId)
{
    GuardedOperation &op = m_ops[operation];
    if (op.status != QmlEnums::TaskStatus::TaskStatusInProgress || op.running.isNull()
        || op.running != taskId)
        return false;
    // Clearing the id makes a second completion signal for the same task fail the check above.
    op.running = QUuid();
    return true;
}

// Shared end of the six edits. They store no result here, so the success flag alone decides the
// status.
void QmlFeatureTable::editCompleted(Operation operation, const QUuid &taskId, bool success)
{
    if (!takeCompletion(operation, taskId))
        return;
    m_ops[operation].status
        = success ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
    emitStatusChanged(operation);
}

// There is no default branch, so a compiler that checks enum switches can point out an operation
// added without a signal. OperationCount is listed only to complete the switch.
void QmlFeatureTable::emitStatusChanged(Operation operation)
{
    switch (operation) {
    case AddFeature:
        emit addFeatureStatusChanged();
        break;
    case AddFeatures:
        emit addFeaturesStatusChanged();
        break;
    case DeleteFeature:
        emit deleteFeatureStatusChanged();
        break;
    case DeleteFeatures:
        emit deleteFeaturesStatusChanged();
        break;
    case UpdateFeature:
        emit updateFeatureStatusChanged();
        break;
    case UpdateFeatures:
        emit updateFeaturesStatusChanged();
        break;
    case QueryExtent:
        emit queryExtentStatusChanged();
        break;
    case QueryFeatureCount:
        emit queryFeatureCountStatusChanged();
        break;
    case QueryStatistics:
        emit queryStatisticsStatusChanged();
        break;
    case OperationCount:
        break;
    }
}

QString QmlFeatureTable::addFeature(QmlFeature *feature)
{
    // The core object is fetched now and captured by value, so the lambda does not depend on the
    // QML wrapper.
    const auto impl = implOf(feature);
    return startGuarded(AddFeature, [this, impl]() { return m_table->addFeature(impl); });
}

QString QmlFeatureTable::addFeatures(const QVariant &features)
{
    // The conversion comes before the guard, so it is done even when the call is then refused.
    const auto list = QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features);
    return startGuarded(AddFeatures, [this, list]() { return m_table->addFeatures(list); });
}

QString QmlFeatureTable::deleteFeature(QmlFeature *feature)
{
    const auto impl = implOf(feature);
    return startGuarded(DeleteFeature, [this, impl]() { return m_table->deleteFeature(impl); });
}

QString QmlFeatureTable::deleteFeatures(const QVariant &features)
{
    const auto list = QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features);
    return startGuarded(DeleteFeatures, [this, list]() { return m_table->deleteFeatures(list); });
}

QString QmlFeatureTable::updateFeature(QmlFeature *feature)
{
    const auto impl = implOf(feature);
    return startGuarded(UpdateFeature, [this, impl]() { return m_table->updateFeature(impl); });
}

QString QmlFeatureTable::updateFeatures(const QVariant &features)
{
    const auto list = QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features);
    return startGuarded(UpdateFeatures, [this, list]() { return m_table->updateFeatures(list); });
}

QString QmlFeatureTable::queryExtent(QmlQueryParameters *parameters)
{
    const auto impl = implOf(parameters);
    return startGuarded(QueryExtent, [this, impl]() { return m_table->queryExtent(impl); });
}

QString QmlFeatureTable::queryFeatureCount(QmlQueryParameters *parameters)
{
    const auto impl = implOf(parameters);
    return startGuarded(QueryFeatureCount, [this, impl]() { return m_table->queryFeatureCount(impl); });
}

QString QmlFeatureTable::queryStatistics(QmlStatisticsQueryParameters *parameters)
{
    // The same null handling as implOf, written out because there is no overload for statistics
    // parameters.
    const auto impl = parameters ? parameters->rtStatisticsQueryParametersImplSP() : nullptr;
    return startGuarded(QueryStatistics, [this, impl]() { return m_table->queryStatistics(impl); });
}

// Starts a feature query without the guard, so calls may overlap. Null parameters or a missing
// table return the invalid id and leave the status as it was, while a query the core could not
// start can set the status to errored.
QString QmlFeatureTable::queryFeatures(QmlQueryParameters *parameters)
{
    if (!parameters || !m_table)
        return invalidTaskId();
    const auto watcher = m_table->queryFeatures(implOf(parameters));
    if (!watcher || !watcher->isValid()) {
        // Nothing started, so nothing will complete: report it at once instead of waiting for ever.
        if (m_pendingQueries.isEmpty() && m_queryFeaturesStatus != QmlEnums::TaskStatus::TaskStatusErrored) {
            m_queryFeaturesStatus = QmlEnums::TaskStatus::TaskStatusErrored;
            emit queryFeaturesStatusChanged();
        }
        return invalidTaskId();
    }
    // No status address is passed, because one status serves all pending queries and must not
    // follow a single task.
    const QString taskId = addTask(watcher, nullptr, {});
    queryFeaturesStarted(QUuid(taskId));
    return taskId;
}

// The id has to be on the pending list before the completion arrives, or queryFeaturesCompleted
// would ignore the answer. The status signal goes out only for the first of several overlapping
// queries.
void QmlFeatureTable::queryFeaturesStarted(const QUuid &taskId)
{
    m_pendingQueries.append(taskId);
    if (m_queryFeaturesStatus != QmlEnums::TaskStatus::TaskStatusInProgress) {
        m_queryFeaturesStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
        emit queryFeaturesStatusChanged();
    }
}

void QmlFeatureTable::queryFeaturesCompleted(
    const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result)
{
    // A query that is not pending (cancelled, or never ours) changes nothing.
    if (!m_pendingQueries.removeOne(taskId))
        return;
    // A null result is stored as well, so a failed query also takes up a place and can push out
    // the oldest answer. With a limit of 10, the eleventh completion removes the first.
    m_queryResults.append({ taskId, result });
    trimStoredResults();
    emit queryFeaturesResultChanged();
    emit queryFeaturesResultsChanged();
    // The status leaves in progress only when the last pending query has ended, and it takes the
    // outcome of that query. The result signals went out before it, so the answer is already
    // readable when the status changes.
    if (m_pendingQueries.isEmpty()) {
        m_queryFeaturesStatus
            = result ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
        emit queryFeaturesStatusChanged();
    }
}

// Stops a task of any kind, then tidies up after a feature query. If it was the last one pending,
// the status returns to ready and not to errored; with others still running it stays in progress.
// An id that is not a pending feature query changes nothing in that list.
bool QmlFeatureTable::cancelTask(const QString &taskId)
{
    const bool cancelled = cancelTask_(taskId);
    if (cancelled && m_pendingQueries.removeOne(QUuid(taskId)) && m_pendingQueries.isEmpty()) {
        m_queryFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
        emit queryFeaturesStatusChanged();
    }
    return cancelled;
}

// Does nothing for a null object or for a list whose owner is not a feature table. A popup
// definition is set on the table and is then also appended like any other child.
void QmlFeatureTable::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *table = qobject_cast<QmlFeatureTable *>(list->object);
    if (!object || !table)
        return;
    if (auto *definition = qobject_cast<QmlPopupDefinition *>(object))
        table->setPopupDefinition(definition);
    QmlObject::objectAppend(list, object);
}

// Chooses the wrapper class by the type the core table reports, so that QML sees the properties of
// the specific kind of table.
QmlFeatureTable *QmlFeatureTableFactory::create(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table)
{
    if (!table)
        return nullptr;
    switch (table->featureTableType()) {
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlFeatureTable>(table);
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeServiceFeatureTable:
        // The static casts here and below are not checked at run time. They hold only while the
        // reported featureTableType agrees with the real class of the object, so a new case must
        // pair the two correctly.
        return CreateModeOneToOne::wrapperFor<QmlServiceFeatureTable>(
            std::static_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(table));
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeGeodatabaseFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlGeodatabaseFeatureTable>(
            std::static_pointer_cast<QGVImpl::GeodatabaseFeatureTableImpl>(table));
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeFeatureCollectionTable:
        return CreateModeOneToOne::wrapperFor<QmlFeatureCollectionTable>(
            std::static_pointer_cast<QGVImpl::FeatureCollectionTableImpl>(table));
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeShapefileFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlShapefileFeatureTable>(
            std::static_pointer_cast<QGVImpl::ShapefileFeatureTableImpl>(table));
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeGeoPackageFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlGeoPackageFeatureTable>(
            std::static_pointer_cast<QGVImpl::GeoPackageFeatureTableImpl>(table));
    default:
        // The other kinds' wrappers come with their own tables.
        return nullptr;
    }
}
