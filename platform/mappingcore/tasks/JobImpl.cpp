#include "JobImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeoprocessingTaskImpl.h"
#include "TaskWatcherImpl.h"

#include <QJsonDocument>
#include <QPointer>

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
    if (!startWork())
        return false;
    setJobStatus(1);
    return true;
}

bool JobImpl::pause()
{
    return false;
}

bool JobImpl::cancel()
{
    if (isFinished() || m_jobStatus == 0)
        return false;
    return cancelWork();
}

std::shared_ptr<TaskWatcherImpl> JobImpl::checkStatus()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<JobImpl> self(this);
    refresh([self, watcher](bool success) {
        const QUuid taskId = watcher->taskId();
        CoreScheduler::post(
            self,
            [self, watcher, taskId, success]() {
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
    // The only kind this core restores so far.
    if (object.value(QStringLiteral("jobType")).toInt(-1) == 4)
        job = std::make_shared<GeoprocessingJobImpl>();
    if (!job || !job->readJson(object))
        return nullptr;
    job->m_serverJobId = object.value(QStringLiteral("serverJobId")).toString();
    // A job saved while it ran goes on from the start: start() follows its server job again.
    const int status = object.value(QStringLiteral("status")).toInt();
    job->m_jobStatus = status == 3 || status == 4 ? status : 0;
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
    m_error = std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    addMessage(message, 2, 0);
    setJobStatus(4);
    emit errorOccurred(m_error);
    emit jobDone();
}

void JobImpl::succeed()
{
    if (isFinished())
        return;
    setJobStatus(3);
    emit jobDone();
}

} // namespace QGVImpl
