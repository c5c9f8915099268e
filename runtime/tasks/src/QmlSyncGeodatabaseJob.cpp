/*
 * Wraps a geodatabase sync job for QML: it announces the job's end, serves the per-layer results
 * from a cached list and provides the callbacks for lists of such jobs. The core job sits in the
 * base class and may be replaced by setJson, which is why the signals are connected and the cache
 * cleared again there. The list callbacks store core jobs, not wrappers.
 */
#include "QmlSyncGeodatabaseJob.h"

#include "GeodatabaseSyncParametersImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSyncLayerResult.h"

namespace {

using SyncJobList = QList<std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl>>;

} // namespace

// Connects no job signals; setJson does so once it brings in a core.
QmlSyncGeodatabaseJob::QmlSyncGeodatabaseJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeSyncGeodatabaseJob, parent)
{ }

QmlSyncGeodatabaseJob::QmlSyncGeodatabaseJob(const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlSyncGeodatabaseJob::~QmlSyncGeodatabaseJob() = default;

// Null when there is no core or it is another kind of job, so callers have to test it.
QGVImpl::SyncGeodatabaseJobImpl *QmlSyncGeodatabaseJob::rtSyncGeodatabaseJobImpl() const
{
    return qobject_cast<QGVImpl::SyncGeodatabaseJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl> QmlSyncGeodatabaseJob::rtSyncGeodatabaseJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::SyncGeodatabaseJobImpl>(rtJobImplSP());
}

// Qt runs directly connected slots in the order of connection, so connecting jobDone before
// connectSignals is what keeps that order.
void QmlSyncGeodatabaseJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtSyncGeodatabaseJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlSyncGeodatabaseJob::syncLayerResultsChanged);
    connectSignals();
}

void QmlSyncGeodatabaseJob::setJson(const QJsonValue &json)
{
    // Holding the old core keeps its address from being reused, so the comparison below reliably
    // shows a replacement.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before) {
        // Results of the former core must not be shown for the new one, and the new core's end
        // would go unheard without fresh connections.
        m_results.clear();
        connectJobSignals();
    }
}

QQmlListProperty<QmlSyncLayerResult> QmlSyncGeodatabaseJob::syncLayerResults()
{
    const auto *job = rtSyncGeodatabaseJobImpl();
    if (!job)
        return QQmlListProperty<QmlSyncLayerResult>();
    // An empty result is not remembered as fetched: a job that ended with no layers asks the core
    // again on each read.
    if (m_results.isEmpty())
        m_results = job->result();
    return QQmlListProperty<QmlSyncLayerResult>(
        this, &m_results, &QmlSyncLayerResult::listCount, &QmlSyncLayerResult::listAt);
}

int QmlSyncGeodatabaseJob::listCount(QQmlListProperty<QmlSyncGeodatabaseJob> *list)
{
    const auto *jobs = static_cast<const SyncJobList *>(list->data);
    return jobs ? jobs->size() : 0;
}

// Null for a missing list, an index out of range or an empty slot; otherwise a new wrapper around
// the shared core job.
QmlSyncGeodatabaseJob *QmlSyncGeodatabaseJob::listAt(QQmlListProperty<QmlSyncGeodatabaseJob> *list, int index)
{
    const auto *jobs = static_cast<const SyncJobList *>(list->data);
    if (!jobs || index < 0 || index >= jobs->size() || !jobs->at(index))
        return nullptr;
    return javaScriptOwned(new QmlSyncGeodatabaseJob(jobs->at(index), nullptr));
}

// A null job or one without a sync core is silently skipped. Duplicates are kept, so appending one
// job twice gives two entries.
void QmlSyncGeodatabaseJob::listAppend(
    QQmlListProperty<QmlSyncGeodatabaseJob> *list, QmlSyncGeodatabaseJob *job)
{
    auto *jobs = static_cast<SyncJobList *>(list->data);
    const auto core = job ? job->rtSyncGeodatabaseJobImplSP() : nullptr;
    if (jobs && core)
        jobs->append(core);
}

// Releases only the list's references; a job held elsewhere lives on.
void QmlSyncGeodatabaseJob::listClear(QQmlListProperty<QmlSyncGeodatabaseJob> *list)
{
    if (auto *jobs = static_cast<SyncJobList *>(list->data))
        jobs->clear();
}
