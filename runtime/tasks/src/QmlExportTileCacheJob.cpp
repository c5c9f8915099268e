/*
 * Wraps a core tile cache export for QML and hands out the finished cache as its result. A core
 * job given to the constructor or brought in by setJson() is connected once, so that its end fires
 * resultChanged. The static functions at the end let a list of core jobs be read as QML jobs.
 */
#include "QmlExportTileCacheJob.h"

#include "ExportTileCacheTaskImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlTileCache.h"
#include "TileCacheImpl.h"

QmlExportTileCacheJob::QmlExportTileCacheJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeExportTileCacheJob, parent)
{ }

QmlExportTileCacheJob::QmlExportTileCacheJob(
    const std::shared_ptr<QGVImpl::ExportTileCacheJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlExportTileCacheJob::~QmlExportTileCacheJob() = default;

QGVImpl::ExportTileCacheJobImpl *QmlExportTileCacheJob::rtExportTileCacheJobImpl() const
{
    // Gives null when there is no job or it is not an export, so one null test covers both.
    return qobject_cast<QGVImpl::ExportTileCacheJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::ExportTileCacheJobImpl> QmlExportTileCacheJob::rtExportTileCacheJobImplSP() const
{
    // The returned pointer is a further owner of the job, unlike the raw one above.
    return std::dynamic_pointer_cast<QGVImpl::ExportTileCacheJobImpl>(rtJobImplSP());
}

void QmlExportTileCacheJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtExportTileCacheJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlExportTileCacheJob::resultChanged);
    // Moving this above the connect would let the base's receivers run before resultChanged.
    connectSignals();
}

void QmlExportTileCacheJob::setJson(const QJsonValue &json)
{
    // Compared by identity: only a different core job is connected, as a second connection to the
    // same one would double resultChanged.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlTileCache *QmlExportTileCacheJob::result() const
{
    const auto *job = rtExportTileCacheJobImpl();
    return job ? javaScriptOwned<QmlTileCache>(job->result()) : nullptr;
}

int QmlExportTileCacheJob::listCount(QQmlListProperty<QmlExportTileCacheJob> *list)
{
    // Must match the type behind the pointer exactly, since static_cast from void cannot check it.
    // A null pointer counts as an empty list.
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::ExportTileCacheJobImpl>> *>(list->data);
    return jobs ? jobs->size() : 0;
}

QmlExportTileCacheJob *QmlExportTileCacheJob::listAt(QQmlListProperty<QmlExportTileCacheJob> *list, int index)
{
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::ExportTileCacheJobImpl>> *>(list->data);
    // Checked here because QList::at() does not accept an index out of range; an empty list gives
    // null for every index.
    if (!jobs || index < 0 || index >= jobs->size())
        return nullptr;
    return javaScriptOwned<QmlExportTileCacheJob>(jobs->at(index));
}
