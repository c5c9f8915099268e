/*
 * Presents a core job that generates a geodatabase to QML. The base class holds the core job, and
 * the accessors here narrow it to the generating kind, giving null for any other. When the core
 * job reports its end, geodatabaseChanged goes out, and geodatabase() then finds or builds a
 * wrapper for the result. The list functions work on a list of core jobs, not of wrappers, so
 * wrappers are made as elements are read.
 */
#include "QmlGenerateGeodatabaseJob.h"

#include "GeodatabaseImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "QmlGeodatabase.h"
#include "QmlJavaScriptOwned.h"

namespace {

using GenerateJobList = QList<std::shared_ptr<QGVImpl::GenerateGeodatabaseJobImpl>>;

} // namespace

// Connects no signals itself; setJson() does that when it brings in a core job.
QmlGenerateGeodatabaseJob::QmlGenerateGeodatabaseJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeGenerateGeodatabaseJob, parent)
{ }

QmlGenerateGeodatabaseJob::QmlGenerateGeodatabaseJob(
    const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlGenerateGeodatabaseJob::~QmlGenerateGeodatabaseJob() = default;

QGVImpl::GenerateGeodatabaseJobImpl *QmlGenerateGeodatabaseJob::rtGenerateGeodatabaseJobImpl() const
{
    return qobject_cast<QGVImpl::GenerateGeodatabaseJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::GenerateGeodatabaseJobImpl>
QmlGenerateGeodatabaseJob::rtGenerateGeodatabaseJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::GenerateGeodatabaseJobImpl>(rtJobImplSP());
}

void QmlGenerateGeodatabaseJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtGenerateGeodatabaseJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlGenerateGeodatabaseJob::geodatabaseChanged);
    connectSignals();
}

void QmlGenerateGeodatabaseJob::setJson(const QJsonValue &json)
{
    // Holding the old job keeps its address from being reused, so the comparison shows reliably
    // whether the JSON brought another one. Without the reconnection, geodatabaseChanged would
    // stay silent for the new job.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlGeodatabase *QmlGenerateGeodatabaseJob::geodatabase() const
{
    const auto *job = rtGenerateGeodatabaseJobImpl();
    const auto result = job ? job->result() : nullptr;
    if (!result)
        return nullptr;
    // A live wrapper is returned as it stands; only a new one, which has no parent, goes through
    // javaScriptOwned.
    if (auto *existing = qobject_cast<QmlGeodatabase *>(QmlObject::liveOuter(result)))
        return existing;
    return javaScriptOwned(new QmlGeodatabase(result, nullptr));
}

int QmlGenerateGeodatabaseJob::listCount(QQmlListProperty<QmlGenerateGeodatabaseJob> *list)
{
    const auto *jobs = static_cast<const GenerateJobList *>(list->data);
    return jobs ? jobs->size() : 0;
}

QmlGenerateGeodatabaseJob *QmlGenerateGeodatabaseJob::listAt(
    QQmlListProperty<QmlGenerateGeodatabaseJob> *list, int index)
{
    const auto *jobs = static_cast<const GenerateJobList *>(list->data);
    // With two jobs, indexes 0 and 1 pass and 2 gives null, as does an empty slot.
    if (!jobs || index < 0 || index >= jobs->size() || !jobs->at(index))
        return nullptr;
    return javaScriptOwned(new QmlGenerateGeodatabaseJob(jobs->at(index), nullptr));
}

void QmlGenerateGeodatabaseJob::listAppend(
    QQmlListProperty<QmlGenerateGeodatabaseJob> *list, QmlGenerateGeodatabaseJob *job)
{
    auto *jobs = static_cast<GenerateJobList *>(list->data);
    // A null wrapper, or one without a generating core job, adds nothing.
    const auto core = job ? job->rtGenerateGeodatabaseJobImplSP() : nullptr;
    if (jobs && core)
        jobs->append(core);
}

void QmlGenerateGeodatabaseJob::listClear(QQmlListProperty<QmlGenerateGeodatabaseJob> *list)
{
    if (auto *jobs = static_cast<GenerateJobList *>(list->data))
        jobs->clear();
}
