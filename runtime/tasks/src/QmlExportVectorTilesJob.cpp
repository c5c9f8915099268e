/*
 * Shows a core vector tile export job to QML and announces its result when the job ends. The core
 * job can come in through the constructor or through setJson(), and in both cases
 * connectJobSignals() binds this wrapper to it. The static list functions serve the job list of a
 * task, whose storage holds core jobs and not wrappers.
 */
#include "QmlExportVectorTilesJob.h"

#include "ExportVectorTilesTaskImpl.h"
#include "QmlExportVectorTilesResult.h"
#include "QmlJavaScriptOwned.h"

QmlExportVectorTilesJob::QmlExportVectorTilesJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeExportVectorTilesJob, parent)
{ }

QmlExportVectorTilesJob::QmlExportVectorTilesJob(
    const std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlExportVectorTilesJob::~QmlExportVectorTilesJob() = default;

// Null when there is no core job or it is of another kind. The const_cast is needed because the
// base hands out a const pointer.
QGVImpl::ExportVectorTilesJobImpl *QmlExportVectorTilesJob::rtExportVectorTilesJobImpl() const
{
    return qobject_cast<QGVImpl::ExportVectorTilesJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl>
QmlExportVectorTilesJob::rtExportVectorTilesJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::ExportVectorTilesJobImpl>(rtJobImplSP());
}

void QmlExportVectorTilesJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtExportVectorTilesJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlExportVectorTilesJob::resultChanged);
    // Qt calls the slots of a signal in the order they were connected, so this must stay after the
    // connect above.
    connectSignals();
}

void QmlExportVectorTilesJob::setJson(const QJsonValue &json)
{
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    // Connect only when the base has put another core job in place. Connecting the same job twice
    // would emit resultChanged twice for one end.
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlExportVectorTilesResult *QmlExportVectorTilesJob::result() const
{
    const auto *job = rtExportVectorTilesJobImpl();
    return job ? javaScriptOwned<QmlExportVectorTilesResult>(job->result()) : nullptr;
}

int QmlExportVectorTilesJob::listCount(QQmlListProperty<QmlExportVectorTilesJob> *list)
{
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl>> *>(list->data);
    return jobs ? jobs->size() : 0;
}

QmlExportVectorTilesJob *QmlExportVectorTilesJob::listAt(
    QQmlListProperty<QmlExportVectorTilesJob> *list, int index)
{
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl>> *>(list->data);
    // With three jobs, indexes 0 to 2 give a wrapper, while -1 and 3 give null.
    if (!jobs || index < 0 || index >= jobs->size())
        return nullptr;
    return javaScriptOwned<QmlExportVectorTilesJob>(jobs->at(index));
}
