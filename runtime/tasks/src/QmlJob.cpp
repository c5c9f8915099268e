/*
 * Lets QML run a core job and read its messages. A QmlJob may start bare: until setJson brings a
 * core job, the getters give neutral values, the commands return false or the invalid task id, and
 * a credential or nested request configuration waits in a pending field. applyCache then moves
 * these to the core job. connectSignals passes the core's signals on and uses the message count to
 * tell whether there are new messages to announce.
 */
#include "QmlJob.h"

#include "ErrorImpl.h"
#include "JobImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

#include <QJsonArray>
#include <QJsonDocument>

using JobsTaskStatus = QmlEnums::TaskStatus;

QmlJobMessage::QmlJobMessage(const std::shared_ptr<QGVImpl::JobMessageImpl> &message, QObject *parent)
    : QmlObject(parent)
    , m_message(message)
{ }

QmlJobMessage::~QmlJobMessage() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlJobMessage::rtObjectImplSP() const
{
    return m_message;
}

QString QmlJobMessage::message() const
{
    return m_message ? m_message->message() : QString();
}

QmlEnums::JobMessageSeverity QmlJobMessage::severity() const
{
    return static_cast<QmlEnums::JobMessageSeverity>(m_message ? m_message->severity() : -1);
}

QmlEnums::JobMessageSource QmlJobMessage::source() const
{
    return static_cast<QmlEnums::JobMessageSource>(m_message ? m_message->source() : 0);
}

QDateTime QmlJobMessage::timestamp() const
{
    return m_message ? m_message->timestamp() : QDateTime();
}

int QmlJobMessage::listCount(QQmlListProperty<QmlJobMessage> *list)
{
    const auto *messages = static_cast<QList<std::shared_ptr<QGVImpl::JobMessageImpl>> *>(list->data);
    return messages ? messages->size() : 0;
}

// An index outside the list is answered with null: with 3 messages, 0 to 2 give a message and 3
// gives null.
QmlJobMessage *QmlJobMessage::listAt(QQmlListProperty<QmlJobMessage> *list, int index)
{
    const auto *messages = static_cast<QList<std::shared_ptr<QGVImpl::JobMessageImpl>> *>(list->data);
    if (!messages || index < 0 || index >= messages->size())
        return nullptr;
    return javaScriptOwned<QmlJobMessage>(messages->at(index));
}

namespace {

// Scheme and host are compared without regard to case. A port that isn't written counts as -1, so
// an explicit 443 differs from none.
bool jobSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port();
}

} // namespace

// Starts without a core job. jobType limits what setJson accepts later; the unknown type accepts
// every kind.
QmlJob::QmlJob(QmlEnums::JobType jobType, QObject *parent)
    : QmlObject(parent)
    , m_jobType(jobType)
{
    // The job's error is the core job's, else the last refusal: either change announces it.
    connect(this, &QmlObject::errorChanged, this, &QmlJob::jobErrorChanged);
}

QmlJob::QmlJob(const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent)
    : QmlObject(parent)
    , m_job(job)
    , m_jobType(job ? static_cast<QmlEnums::JobType>(job->jobType()) : QmlEnums::JobType::JobTypeUnknown)
{
    if (m_job)
        m_job->setOuter(this);
    connect(this, &QmlObject::errorChanged, this, &QmlJob::jobErrorChanged);
}

QmlJob::~QmlJob() = default;

void QmlJob::componentComplete()
{
    // A bare job stays bare until json restores one, but its instantiation ends here all the same, so
    // that a later restore wires the core job's errors.
    if (rtJobImpl())
        applyCache();
    QmlObject::componentComplete();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlJob::rtObjectImplSP() const
{
    return m_job;
}

bool QmlJob::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

const QGVImpl::JobImpl *QmlJob::rtJobImpl() const
{
    return m_job.get();
}

QGVImpl::JobImpl *QmlJob::rtJobImpl()
{
    return m_job.get();
}

const QGVImpl::RemoteResourceImpl *QmlJob::rtRemoteResourceImpl() const
{
    return rtJobImpl();
}

QGVImpl::RemoteResourceImpl *QmlJob::rtRemoteResourceImpl()
{
    return rtJobImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlJob::rtRemoteResourceImplSP()
{
    return m_job;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlJob::rtRemoteResourceImplSP() const
{
    return m_job;
}

QUrl QmlJob::url() const
{
    return rtJobImpl() ? rtJobImpl()->url() : QUrl();
}

QmlCredential *QmlJob::credential() const
{
    return QmlRemoteLayerSupport::credential(rtJobImpl());
}

// Null is ignored. On a bare job the credential waits in m_pendingCredential until setJson brings
// a core job; on a core job it is taken only while the status is 0, and otherwise the call records
// a refusal.
void QmlJob::setCredential(QmlCredential *credential)
{
    if (!credential)
        return;
    auto *job = rtJobImpl();
    if (!job) {
        m_pendingCredential = credential;
        emit credentialChanged();
        return;
    }
    if (job->jobStatus() != 0) {
        setRefusal(QML_TASK(), "virtual void QmlJob::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on a job after it's started"));
        return;
    }
    job->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

QmlRequestConfiguration *QmlJob::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtJobImpl());
}

// Has no effect on a bare job; the pending field is filled only by appendJobObject and setJson.
void QmlJob::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    if (!rtJobImpl())
        return;
    QmlRemoteLayerSupport::setRequestConfiguration(rtJobImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

// Parses the core's JSON text into a value that QML can use; text that is neither an object nor an
// array gives null.
QJsonValue QmlJob::json() const
{
    if (!rtJobImpl())
        return QJsonValue(QJsonValue::Null);
    const QJsonDocument document = QJsonDocument::fromJson(rtJobImpl()->toJson().toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Null);
}

// Replaces the core job by one restored from JSON, in a fixed order: check the new job, save
// credential and configuration from the old one, cut its signals, switch, apply the saved values,
// announce. Rejected JSON leaves everything as it was.
void QmlJob::setJson(const QJsonValue &json)
{
    QString text;
    if (json.isObject())
        text = QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    else if (json.isArray())
        text = QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    auto job = QGVImpl::JobImpl::fromJson(text);
    // A concrete job takes only JSON of its own kind, as it takes only readable JSON.
    if (!job
        || (m_jobType != QmlEnums::JobType::JobTypeUnknown && job->jobType() != static_cast<int>(m_jobType)))
        return;
    // The origin that the pending credential belongs to; applyCache compares it with the new job's
    // url.
    QUrl previousUrl;
    if (m_job) {
        previousUrl = m_job->url();
        // Must be read before m_job changes, since both getters ask the current core job.
        m_pendingCredential = credential();
        m_pendingRequestConfiguration = requestConfiguration();
        // The old core job talks to this wrapper no more.
        disconnect(m_job.get(), nullptr, this, nullptr);
    } else if (m_pendingCredential) {
        // A bare job has no url, so the host named by the credential stands in for it.
        previousUrl = m_pendingCredential->authenticatingHost();
    }
    m_job = job;
    m_job->setOuter(this);
    applyCache(previousUrl);
    emit jobStatusChanged();
    emit messagesChanged();
}

QJsonValue QmlJob::unknownJson() const
{
    return rtJobImpl() ? rtJobImpl()->unknownJson() : QJsonObject();
}

QJsonValue QmlJob::unsupportedJson() const
{
    return rtJobImpl() ? rtJobImpl()->unsupportedJson() : QJsonObject();
}

QmlEnums::JobType QmlJob::jobType() const
{
    return rtJobImpl() ? static_cast<QmlEnums::JobType>(rtJobImpl()->jobType()) : m_jobType;
}

// m_messages is a copy that must outlive this call, as QML reads the list through its address. It
// is refreshed when it is empty or shorter than the core's list: with 3 copied and 5 in the core,
// all 5 are copied anew.
QQmlListProperty<QmlJobMessage> QmlJob::messages()
{
    if (!rtJobImpl())
        return QQmlListProperty<QmlJobMessage>();
    const auto current = rtJobImpl()->messages();
    if (m_messages.isEmpty() || m_messages.size() < current.size())
        m_messages = current;
    return QQmlListProperty<QmlJobMessage>(
        this, &m_messages, &QmlJobMessage::listCount, &QmlJobMessage::listAt);
}

QString QmlJob::serverJobId() const
{
    return rtJobImpl() ? rtJobImpl()->serverJobId() : QString();
}

int QmlJob::progress() const
{
    return rtJobImpl() ? rtJobImpl()->progress() : -1;
}

QmlEnums::JobStatus QmlJob::jobStatus() const
{
    return static_cast<QmlEnums::JobStatus>(rtJobImpl() ? rtJobImpl()->jobStatus() : 0);
}

QmlError *QmlJob::jobError() const
{
    const auto error = rtJobImpl() ? rtJobImpl()->error() : nullptr;
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : QmlObject::error();
}

// True only if there is a core job and it accepts the start; pause and cancel work the same way.
bool QmlJob::start()
{
    return rtJobImpl() && rtJobImpl()->start();
}

bool QmlJob::pause()
{
    return rtJobImpl() && rtJobImpl()->pause();
}

bool QmlJob::cancel()
{
    return rtJobImpl() && rtJobImpl()->cancel();
}

// A bare job gets the invalid id, and so does a second check during a running one, since both
// would share m_checkStatusTaskStatus. The result arrives through checkStatusCompleted in
// connectSignals.
QString QmlJob::checkStatus()
{
    if (!rtJobImpl())
        return invalidTaskId();
    if (refuseWhileInProgress(this, m_checkStatusTaskStatus,
            operationInProgressText(QStringLiteral("checkStatus")), QML_TASK(),
            "QString QmlJob::checkStatus()"))
        return invalidTaskId();
    const QString taskId = trackTask(rtJobImpl()->checkStatus(), &m_checkStatusTaskStatus,
        [this]() { emit checkStatusTaskStatusChanged(); });
    emit checkStatusTaskStatusChanged();
    return taskId;
}

// Adds the handlers for the current core job, then runs the base part even for a bare job. connect
// doesn't filter out duplicates here, so a second run on the same core job would double each
// handler.
void QmlJob::connectSignals()
{
    auto *job = rtJobImpl();
    if (job) {
        // Announces but doesn't copy: m_messages is refreshed when QML reads messages() again.
        connect(job, &QGVImpl::JobImpl::jobDone, this, [this]() {
            if (rtJobImpl() && m_messages.size() < rtJobImpl()->messages().size())
                emit messagesChanged();
        });
        connect(job, &QGVImpl::JobImpl::jobStatusChanged, this, [this]() {
            emit jobStatusChanged();
            // With 2 messages copied and 4 in the core, this announces once; the copy then holds
            // 4, so the next status change without a new message stays silent.
            if (rtJobImpl() && m_messages.size() < rtJobImpl()->messages().size()) {
                m_messages = rtJobImpl()->messages();
                emit messagesChanged();
            }
        });
        connect(job, &QGVImpl::JobImpl::checkStatusCompleted, this, [this](const QUuid &, bool success) {
            m_checkStatusTaskStatus
                = success ? JobsTaskStatus::TaskStatusCompleted : JobsTaskStatus::TaskStatusErrored;
            emit checkStatusTaskStatusChanged();
        });
        connect(job, &QGVImpl::JobImpl::progressChanged, this, &QmlJob::progressChanged);
    }
    QmlObject::connectSignals();
}

// The pending credential is passed on if previousUrl is empty or has the origin of the new job,
// and is dropped otherwise, so it doesn't go to another server. The request configuration isn't
// bound to an origin and is applied in either case.
void QmlJob::applyCache(const QUrl &previousUrl)
{
    if (m_pendingCredential) {
        // Taken out and cleared first, so a pending value is applied at most once.
        QmlCredential *credential = m_pendingCredential;
        m_pendingCredential = nullptr;
        if (previousUrl.isEmpty() || !rtJobImpl() || jobSameOrigin(previousUrl, rtJobImpl()->url()))
            setCredential(credential);
    }
    if (m_pendingRequestConfiguration) {
        QmlRequestConfiguration *configuration = m_pendingRequestConfiguration;
        m_pendingRequestConfiguration = nullptr;
        setRequestConfiguration(configuration);
    }
}

QQmlListProperty<QObject> QmlJob::jobObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlJob::appendJobObject, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Nested objects may arrive before there is a core job; a credential or request configuration then
// waits in its pending field for applyCache, and a later one of the same kind replaces it. Every
// non-null child also goes to objectAppend, whatever its type.
void QmlJob::appendJobObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *job = qobject_cast<QmlJob *>(list->object);
    if (!job || !child)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child)) {
        if (job->rtJobImpl())
            job->setRequestConfiguration(configuration);
        else
            job->m_pendingRequestConfiguration = configuration;
    } else if (auto *credential = qobject_cast<QmlCredential *>(child)) {
        if (job->rtJobImpl())
            job->setCredential(credential);
        else
            job->m_pendingCredential = credential;
    }
    QmlObject::objectAppend(list, child);
}
