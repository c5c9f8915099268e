/*
 * Wraps a core download job for QML and stores nothing itself: each getter fetches the core job,
 * narrows it to the preplanned type and wraps or converts what that job answers. The core job
 * arrives through the second constructor or through setJson(), and both lead to
 * connectJobSignals(), which ties the job's end to resultChanged. Without a core job of this type
 * the getters answer null, an empty URL or false.
 */
#include "QmlDownloadPreplannedOfflineMapJob.h"

#include "CreateModeOneToOne.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "MapImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlDownloadPreplannedOfflineMapParameters.h"
#include "QmlDownloadPreplannedOfflineMapResult.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMap.h"
#include "QmlPreplannedMapArea.h"

QmlDownloadPreplannedOfflineMapJob::QmlDownloadPreplannedOfflineMapJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeDownloadPreplannedOfflineMapJob, parent)
{ }

QmlDownloadPreplannedOfflineMapJob::QmlDownloadPreplannedOfflineMapJob(
    const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlDownloadPreplannedOfflineMapJob::~QmlDownloadPreplannedOfflineMapJob() = default;

QGVImpl::DownloadPreplannedOfflineMapJobImpl *
QmlDownloadPreplannedOfflineMapJob::rtDownloadPreplannedOfflineMapJobImpl() const
{
    // The const_cast lets a const method hand out a job that callers may change. The qobject_cast
    // gives null for a missing job and for a job of another type alike, so callers need one check
    // only.
    return qobject_cast<QGVImpl::DownloadPreplannedOfflineMapJobImpl *>(
        const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapJobImpl>
QmlDownloadPreplannedOfflineMapJob::rtDownloadPreplannedOfflineMapJobImplSP() const
{
    // Shares ownership, so the job outlives this wrapper for as long as the caller holds the
    // pointer.
    return std::dynamic_pointer_cast<QGVImpl::DownloadPreplannedOfflineMapJobImpl>(rtJobImplSP());
}

void QmlDownloadPreplannedOfflineMapJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtDownloadPreplannedOfflineMapJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlDownloadPreplannedOfflineMapJob::resultChanged);
    // Must stay last: Qt runs the directly connected receivers of a signal in the order they were
    // connected.
    connectSignals();
}

void QmlDownloadPreplannedOfflineMapJob::setJson(const QJsonValue &json)
{
    // Holding the old job keeps its address from being reused, so the comparison below is
    // reliable. Connecting the same job again would make resultChanged fire twice for one end.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlDownloadPreplannedOfflineMapResult *QmlDownloadPreplannedOfflineMapJob::result() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job ? javaScriptOwned<QmlDownloadPreplannedOfflineMapResult>(job->result()) : nullptr;
}

QUrl QmlDownloadPreplannedOfflineMapJob::downloadDirectoryPath() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job ? QUrl::fromLocalFile(job->downloadDirectoryPath()) : QUrl();
}

QmlMap *QmlDownloadPreplannedOfflineMapJob::onlineMap() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job ? CreateModeOneToOne::wrapperFor<QmlMap>(job->onlineMap()) : nullptr;
}

QmlPreplannedMapArea *QmlDownloadPreplannedOfflineMapJob::preplannedMapArea() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job ? javaScriptOwned<QmlPreplannedMapArea>(job->preplannedMapArea()) : nullptr;
}

bool QmlDownloadPreplannedOfflineMapJob::excludeBasemap() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job && job->excludeBasemap();
}

QmlDownloadPreplannedOfflineMapParameters *QmlDownloadPreplannedOfflineMapJob::parameters() const
{
    const auto *job = rtDownloadPreplannedOfflineMapJobImpl();
    return job ? javaScriptOwned<QmlDownloadPreplannedOfflineMapParameters>(job->parameters()) : nullptr;
}
