/*
 * Drives the life of a long-running job and its saved form. Requests to start, pause or cancel are
 * checked against the status here, then handed to the kind's virtual methods, which report back
 * through paused(), succeed() or fail(). A run counter, raised on each start and each pause, lets
 * queued work notice that it belongs to an earlier run. The JSON functions write the common
 * members next to the kind's own, and build the right kind again from the job type number.
 */
#include "JobImpl.h"

#include "CoreScheduler.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "ErrorImpl.h"
#include "ExportTileCacheTaskImpl.h"
#include "ExportVectorTilesTaskImpl.h"
#include "FeatureServiceJson.h"
#include "GenerateOfflineMapJobImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "GeoprocessingTaskImpl.h"
#include "OfflineMapSyncTaskImpl.h"
#include "TaskWatcherImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

namespace QGVImpl {

JobMessageImpl::JobMessageImpl(const QString &message, int severity, int source, const QDateTime &timestamp)
    : m_message(message)
    , m_severity(severity)
    , m_source(source)
    , m_timestamp(timestamp)
{ }

JobMessageImpl::~JobMessageImpl() = default;

JobImpl::JobImpl(int jobType)
    : m_jobType(jobType)
{ }

JobImpl::~JobImpl() = default;

bool JobImpl::start()
{
    if (m_jobStatus != 0 && m_jobStatus != 2)
        return false;
    // The kind's work begins while the status is still 0 or 2. A refusal leaves that status alone,
    // so start() can be tried again.
    if (!startWork())
        return false;
    setJobStatus(1);
    return true;
}

bool JobImpl::pause()
{
    if (m_jobStatus != 1)
        return false;
    // True means the pause was accepted, not that it has happened: the status stays 1 until
    // paused() runs.
    return pauseWork();
}

bool JobImpl::cancel()
{
    // A paused job can be cancelled too; one that never started has no work to cancel.
    if (isFinished() || m_jobStatus == 0)
        return false;
    return cancelWork();
}

std::shared_ptr<TaskWatcherImpl> JobImpl::checkStatus()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // If the job is destroyed before the refresh answers, nothing else would end the watcher.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<JobImpl> self(this);
    refresh([self, watcher](bool success) {
        const QUuid taskId = watcher->taskId();
        CoreScheduler::post(
            self,
            [self, watcher, taskId, success]() {
                // The job may be gone by now, or the watcher already finished, for example by a
                // cancel; the completion is then dropped unless the scheduler asks for cancelled
                // ones to be delivered.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                emit self->checkStatusCompleted(taskId, success);
                watcher->finish();
            },
            taskId);
    });
    return watcher;
}

QString JobImpl::toJson() const
{
    QJsonObject json = m_unknownJson;
    json.insert(QStringLiteral("jobType"), m_jobType);
    json.insert(QStringLiteral("status"), m_jobStatus);
    json.insert(QStringLiteral("serverJobId"), m_serverJobId);
    json.insert(QStringLiteral("progress"), m_progress);
    QJsonArray messages;
    for (const auto &message : m_messages) {
        messages.append(QJsonObject { { QStringLiteral("message"), message->message() },
            { QStringLiteral("severity"), message->severity() },
            { QStringLiteral("source"), message->source() },
            { QStringLiteral("timestamp"), message->timestamp().toString(Qt::ISODateWithMs) } });
    }
    json.insert(QStringLiteral("messages"), messages);
    // Comes last, so a kind's member replaces a common one of the same name.
    writeJson(json);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::shared_ptr<JobImpl> JobImpl::fromJson(const QString &json)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    const QJsonObject object = document.object();
    std::shared_ptr<JobImpl> job;
    // A missing or non-numeric type becomes -1 and ends in the default branch, which gives null.
    switch (object.value(QStringLiteral("jobType")).toInt(-1)) {
    case 0:
        job = std::make_shared<GenerateGeodatabaseJobImpl>();
        break;
    case 1:
        job = std::make_shared<SyncGeodatabaseJobImpl>();
        break;
    case 2:
        job = std::make_shared<ExportTileCacheJobImpl>();
        break;
    case 3:
        job = std::make_shared<EstimateTileCacheSizeJobImpl>();
        break;
    case 4:
        job = std::make_shared<GeoprocessingJobImpl>();
        break;
    case 5:
        job = std::make_shared<GenerateOfflineMapJobImpl>();
        break;
    case 6:
        job = std::make_shared<ExportVectorTilesJobImpl>();
        break;
    case 7:
        job = std::make_shared<OfflineMapSyncJobImpl>();
        break;
    case 8:
        job = std::make_shared<DownloadPreplannedOfflineMapJobImpl>();
        break;
    default:
        break;
    }
    // The kind reads its members before the common ones are restored, so readJson() cannot rely on
    // serverJobId() or jobStatus() yet.
    if (!job || !job->readJson(object))
        return nullptr;
    job->m_serverJobId = object.value(QStringLiteral("serverJobId")).toString();
    // A job saved while it ran goes on when started again: from its server job, or from its work done.
    const int status = object.value(QStringLiteral("status")).toInt();
    // A saved 1 becomes 0 because start() refuses 1. The fields are set directly, so restoring
    // emits no change signals.
    job->m_jobStatus = status == 2 || status == 3 || status == 4 ? status : 0;
    const int progress = object.value(QStringLiteral("progress")).toInt(-1);
    // Out-of-range progress counts as unknown: 150 becomes -1, while 0 and 100 are kept.
    job->m_progress = progress >= 0 && progress <= 100 ? progress : -1;
    const QJsonArray messages = object.value(QStringLiteral("messages")).toArray();
    for (const QJsonValue &value : messages) {
        const QJsonObject message = value.toObject();
        const int severity = message.value(QStringLiteral("severity")).toInt(-1);
        const int source = message.value(QStringLiteral("source")).toInt();
        job->m_messages.append(std::make_shared<JobMessageImpl>(
            message.value(QStringLiteral("message")).toString(),
            severity >= -1 && severity <= 2 ? severity : -1, source == 1 ? 1 : 0,
            QDateTime::fromString(message.value(QStringLiteral("timestamp")).toString(), Qt::ISODateWithMs)));
    }
    // The base JSON has no error member, so the text is taken from the last message.
    if (job->m_jobStatus == 4)
        job->m_error = std::make_shared<ErrorImpl>(
            job->m_messages.isEmpty() ? QStringLiteral("Job failed") : job->m_messages.last()->message(),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    return job;
}

void JobImpl::setJobStatus(int status)
{
    if (status == m_jobStatus)
        return;
    m_jobStatus = status;
    emit jobStatusChanged();
}

void JobImpl::setProgress(int progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void JobImpl::addMessage(const QString &message, int severity, int source)
{
    m_messages.append(
        std::make_shared<JobMessageImpl>(message, severity, source, QDateTime::currentDateTimeUtc()));
}

void JobImpl::fail(const QString &message)
{
    if (isFinished())
        return;
    // The error and its message are in place before the status changes, so a listener to
    // jobStatusChanged() can already read them.
    m_error = std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    addMessage(message, 2, 0);
    setJobStatus(4);
    emit errorOccurred(m_error);
    emit jobDone();
}

int JobImpl::beginRun()
{
    m_pauseAsked = false;
    m_requestInFlight = false;
    // Queued work keeps this number and compares it through isRun(). An answer from run 3 is
    // dropped after a pause (4) and a new start (5).
    return ++m_run;
}

bool JobImpl::pauseAfterRequest()
{
    if (m_requestInFlight) {
        m_pauseAsked = true;
        return true;
    }
    // With no request in flight, only a queued step can remain; raising the run makes it stale, so
    // the pause takes effect at once.
    ++m_run;
    paused();
    return true;
}

void JobImpl::stopServerJob(const ServiceRequest::Request &request)
{
    // The id is copied because the outcome arrives later. That outcome only adds a message and
    // never touches the status, so it may come after the job has ended.
    const QString jobId = serverJobId();
    // The request ends with its context: on the answer, or when the time is up.
    auto *context = new QObject(this);
    QPointer<JobImpl> self(this);
    QTimer::singleShot(ServerCancelTimeoutMs, context, [self, context, jobId] {
        if (self)
            self->addMessage(
                QStringLiteral("The service's job %1 was not stopped: it did not answer").arg(jobId), 1, 0);
        delete context;
    });
    ServiceRequest::send(
        context, request, this, 1024 * 1024, [self, context, jobId](const ServiceRequest::Answer &answer) {
            context->deleteLater();
            if (!self)
                return;
            QString error = answer.error;
            // A request that went through can still carry an error in its body, so the body is
            // checked as well.
            if (error.isEmpty())
                error = FeatureServiceJson::serviceError(answer.body);
            if (!error.isEmpty())
                self->addMessage(
                    QStringLiteral("The service's job %1 was not stopped: %2").arg(jobId, error), 1, 0);
            else
                self->addMessage(QStringLiteral("The service stopped job %1").arg(jobId), 0, 1);
        });
}

// A caller that gets true must return without sending its next request, since its run is over.
bool JobImpl::pauseIfAsked()
{
    if (!m_pauseAsked)
        return false;
    m_pauseAsked = false;
    m_requestInFlight = false;
    ++m_run;
    paused();
    return true;
}

void JobImpl::paused()
{
    // Only a started job becomes paused, so a late call cannot reopen a finished one.
    if (m_jobStatus == 1)
        setJobStatus(2);
}

void JobImpl::succeed()
{
    // The first ending wins: after a fail() or an earlier succeed(), neither the status nor
    // jobDone() is repeated.
    if (isFinished())
        return;
    setJobStatus(3);
    emit jobDone();
}

} // namespace QGVImpl
