/*
 * Runs delta imports for QML without a sync task object. importGeodatabaseDelta starts the import
 * in the core and remembers its id; the process-wide core task later reports the end of imports,
 * and the handler made in the constructor picks out this one by that id, then stores results and
 * status.
 */
#include "QmlGeodatabaseSyncTaskUtility.h"

#include "ErrorImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "QmlGeodatabase.h"
#include "QmlSyncLayerResult.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

QmlGeodatabaseSyncTaskUtility::QmlGeodatabaseSyncTaskUtility(QObject *parent)
    : QmlObject(parent)
{
    connectSignals();
    auto *task = QGVImpl::GeodatabaseSyncTaskImpl::instance();
    // This signal carries no task id, so it can't be matched to m_taskId the way the completion
    // below is.
    connect(task, &QGVImpl::ObjectImpl::errorOccurred, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            setError(error);
            // Also an empty error is announced.
            if (!error)
                emit errorChanged();
        });
    connect(task, &QGVImpl::GeodatabaseSyncTaskImpl::importGeodatabaseDeltaCompleted, this,
        [this](const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> &results) {
            // Empty while no import is awaited; imports started by others fail the comparison.
            if (m_taskId.isEmpty() || taskId.toString() != m_taskId)
                return;
            // Cleared before the signal, so an import started from its handler keeps its new id.
            m_taskId.clear();
            if (&results != &m_results)
                m_results = results;
            // A successful import always has layer results.
            m_status = results.isEmpty() ? QmlEnums::TaskStatus::TaskStatusErrored
                                         : QmlEnums::TaskStatus::TaskStatusCompleted;
            emit importGeodatabaseDeltaStatusChanged();
        });
}

QmlGeodatabaseSyncTaskUtility::~QmlGeodatabaseSyncTaskUtility() = default;

QQmlListProperty<QmlSyncLayerResult> QmlGeodatabaseSyncTaskUtility::importGeodatabaseDeltaResults()
{
    return QQmlListProperty<QmlSyncLayerResult>(
        this, &m_results, &QmlSyncLayerResult::listCount, &QmlSyncLayerResult::listAt);
}

QString QmlGeodatabaseSyncTaskUtility::importGeodatabaseDelta(
    QmlGeodatabase *geodatabase, const QString &pathToDeltaFile)
{
    if (refuseWhileInProgress(this, m_status,
            QStringLiteral(
                "There is an importGeodatabaseDelta operation currently in progress.Please try again "
                "after the current operation completes."),
            QML_TASK(),
            "QString QmlGeodatabaseSyncTaskUtility::importGeodatabaseDelta(QmlGeodatabase*, const QString&)"))
        return invalidTaskId();
    const QString taskId
        = trackTask(QGVImpl::GeodatabaseSyncTaskImpl::importGeodatabaseDelta(
                        geodatabase ? geodatabase->rtGeodatabaseImplSP() : nullptr, pathToDeltaFile),
            &m_status, [this]() { emit importGeodatabaseDeltaStatusChanged(); });
    // The invalid id isn't stored, so m_taskId names a started import or is empty.
    if (taskId != invalidTaskId())
        m_taskId = taskId;
    emit importGeodatabaseDeltaStatusChanged();
    return taskId;
}

bool QmlGeodatabaseSyncTaskUtility::cancelTask(const QString &taskId)
{
    // Forgotten first, so a completion that still arrives for the cancelled import is ignored.
    if (taskId == m_taskId)
        m_taskId.clear();
    return cancelTask_(taskId);
}
