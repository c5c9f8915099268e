#pragma once

#include "ObjectImpl.h"
#include "RemoteResourceImpl.h"
#include "ServiceRequest.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <utility>

namespace QGVImpl {

class ErrorImpl;
class TaskWatcherImpl;

// One message of a job. Severity and source have the values of the mapping API's JobMessageSeverity
// (0 info, 1 warning, 2 error, -1 unknown) and JobMessageSource (0 client, 1 service).
class JobMessageImpl : public ObjectImpl
{
    Q_OBJECT

public:
    JobMessageImpl(const QString &message, int severity, int source, const QDateTime &timestamp);
    ~JobMessageImpl() override;

    QString message() const { return m_message; }
    int severity() const { return m_severity; }
    int source() const { return m_source; }
    QDateTime timestamp() const { return m_timestamp; }

private:
    QString m_message;
    int m_severity;
    int m_source;
    QDateTime m_timestamp;
};

// A long-running piece of work, often on a server. Status values are those of the mapping API's
// JobStatus: 0 not started, 1 started, 2 paused, 3 succeeded, 4 failed; job types those of JobType.
// Rules every kind keeps:
// - start() is accepted from not started and from paused; a restored job that knows its server job
//   starts by following that job again, one that kept its work done goes on from there.
// - pause() is accepted while started by the kinds that can stop between requests: the request in flight
//   ends, then the status is paused.
// - jobStatusChanged() follows every status change; jobDone() comes once, after the change to succeeded or
//   failed. A failed job has an error(); a cancelled one fails with "Job cancelled".
// - messages() only grows.
class JobImpl : public ObjectImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    ~JobImpl() override;

    int jobType() const { return m_jobType; }
    int jobStatus() const { return m_jobStatus; }
    // -1 until the work reports some.
    int progress() const { return m_progress; }
    QString serverJobId() const { return m_serverJobId; }
    QList<std::shared_ptr<JobMessageImpl>> messages() const { return m_messages; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

    bool start();
    // False for a job that is not started or whose kind cannot pause.
    bool pause();
    bool cancel();
    // Asks the server for the job's status once; checkStatusCompleted(taskId, success) ends it.
    std::shared_ptr<TaskWatcherImpl> checkStatus();

    // The JSON form of the job: {"jobType", "status", "serverJobId", "progress", "messages", ...the kind's
    // own members (URL, parameters, paths, work done)}.
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }
    // A job of the kind the JSON names, or null for JSON this core cannot restore.
    static std::shared_ptr<JobImpl> fromJson(const QString &json);

signals:
    void jobDone();
    void jobStatusChanged();
    void checkStatusCompleted(const QUuid &taskId, bool success);
    void progressChanged();

protected:
    explicit JobImpl(int jobType);

    virtual bool startWork() = 0;
    virtual bool cancelWork() = 0;
    // Asks the work to stop after the request in flight and to call paused() then; false when it cannot.
    virtual bool pauseWork() { return false; }
    // Refreshes the status from the server; done(success) once.
    virtual void refresh(const std::function<void(bool)> &done) = 0;
    virtual void writeJson(QJsonObject &json) const = 0;
    virtual bool readJson(const QJsonObject &json) = 0;

    void setJobStatus(int status);
    void setProgress(int progress);
    void setServerJobId(const QString &id) { m_serverJobId = id; }
    void addMessage(const QString &message, int severity, int source);
    // Ends the job as failed with this message (once).
    void fail(const QString &message);
    void succeed();
    // The work has stopped as pause() asked.
    void paused();
    bool isFinished() const { return m_jobStatus == 3 || m_jobStatus == 4; }

    // Work that goes request by request pauses between requests: a pause asked while a request is in
    // flight waits for it, and the work pauses at its next step. Each start and each pause begins a new run;
    // what was queued in an earlier run (a request's answer, a next step) drops out, as isRun() tells.
    int beginRun();
    int currentRun() const { return m_run; }
    // Ends the run without a new one (the job is ending).
    void endRun() { ++m_run; }
    bool isRun(int run) const { return !isFinished() && run == m_run; }
    bool requestInFlight() const { return m_requestInFlight; }
    void setRequestInFlight(bool inFlight) { m_requestInFlight = inFlight; }
    // pauseWork() of such work: pauses now without a request in flight, else asks the next step to.
    bool pauseAfterRequest();
    // At a step between requests: pauses (a new run) and answers true when a pause was asked.
    bool pauseIfAsked();
    // Takes a pause asked back, for work that pauses another way (a job inside that pauses itself).
    bool takePauseAsked() { return std::exchange(m_pauseAsked, false); }

    // How long a cancel waits for the service to stop its own job.
    static constexpr int ServerCancelTimeoutMs = 5000;
    // Sends the request that stops the service's job and notes its outcome as a message: a service that
    // does not answer within ServerCancelTimeoutMs is given up on, so the cancel is never held up by it.
    void stopServerJob(const ServiceRequest::Request &request);

private:
    int m_jobType;
    int m_jobStatus = 0;
    int m_progress = -1;
    QString m_serverJobId;
    QList<std::shared_ptr<JobMessageImpl>> m_messages;
    std::shared_ptr<ErrorImpl> m_error;
    QJsonObject m_unknownJson;
    int m_run = 0;
    bool m_requestInFlight = false;
    bool m_pauseAsked = false;
};

} // namespace QGVImpl
