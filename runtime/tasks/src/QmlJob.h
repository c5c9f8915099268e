/*
 * Presents a core job and its messages to QML as objects with properties, signals and invokable
 * calls. A job is built either around an existing core job or from a job type alone, in which case
 * setJson() can supply the core job later. Credentials and request configurations that arrive
 * before they can be used wait in weak pointers until applyCache() hands them over. Since
 * setJson() can put another core job in place, signal connections have to be made again whenever
 * that happens.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPointer>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough here because the header only names these types in pointers. A
// source file that calls into them or converts them to ObjectImpl needs their full definitions.
class JobImpl;
class JobMessageImpl;
} // namespace QGVImpl

// One message of a job ("JobMessage"); made by the job only.
class QmlJobMessage : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QmlEnums::JobMessageSeverity severity READ severity CONSTANT)
    Q_PROPERTY(QmlEnums::JobMessageSource source READ source CONSTANT)
    Q_PROPERTY(QDateTime timestamp READ timestamp CONSTANT REVISION 4)

public:
    QmlJobMessage(const std::shared_ptr<QGVImpl::JobMessageImpl> &message, QObject *parent);
    ~QmlJobMessage() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    // The properties behind these getters are CONSTANT, so QML bindings are never told of a
    // change; the values must stay the same for the wrapper's life.
    QString message() const;
    QmlEnums::JobMessageSeverity severity() const;
    QmlEnums::JobMessageSource source() const;
    QDateTime timestamp() const;

    // Static because QQmlListProperty takes plain function pointers; both signatures have to match
    // its callback types.
    static int listCount(QQmlListProperty<QmlJobMessage> *list);
    static QmlJobMessage *listAt(QQmlListProperty<QmlJobMessage> *list, int index);

private:
    // Shared, so the core message lives at least as long as this wrapper.
    std::shared_ptr<QGVImpl::JobMessageImpl> m_message;
};

// The base of the jobs ("Job"): the core job's status, progress, messages and error, its JSON form, and
// start, pause and cancel. The concrete jobs add their result.
class QmlJob : public QmlObject, public QmlCancelable, public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::JobType jobType READ jobType CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlJobMessage> messages READ messages NOTIFY messagesChanged)
    Q_PROPERTY(QString serverJobId READ serverJobId CONSTANT)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged REVISION 1)
    Q_PROPERTY(QmlEnums::JobStatus jobStatus READ jobStatus NOTIFY jobStatusChanged)
    Q_PROPERTY(QmlError *error READ jobError NOTIFY jobErrorChanged)
    Q_PROPERTY(
        QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QUrl url READ url CONSTANT REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus checkStatusTaskStatus READ checkStatusTaskStatus NOTIFY
            checkStatusTaskStatusChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ jobObjects)

public:
    // For a job that has no core job yet; QmlOfflineMapSyncJob uses it when it is created with
    // only a parent.
    QmlJob(QmlEnums::JobType jobType, QObject *parent);
    QmlJob(const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent);
    ~QmlJob() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE Q_REVISION(1) bool cancelTask(const QString &taskId) override;
    virtual const QGVImpl::JobImpl *rtJobImpl() const;
    virtual QGVImpl::JobImpl *rtJobImpl();
    // Returns a shared copy, so the caller's job stays alive even if setJson() replaces m_job
    // meanwhile.
    std::shared_ptr<QGVImpl::JobImpl> rtJobImplSP() const { return m_job; }

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QObject *qobject() override { return this; }
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    QJsonValue json() const;
    // Virtual because a restore can replace the core job: a concrete job overrides it to connect
    // its own signals to the new one, as QmlOfflineMapSyncJob does.
    virtual void setJson(const QJsonValue &json);
    QJsonValue unknownJson() const;
    QJsonValue unsupportedJson() const;
    QmlEnums::JobType jobType() const;
    QQmlListProperty<QmlJobMessage> messages();
    QString serverJobId() const;
    int progress() const;
    QmlEnums::JobStatus jobStatus() const;
    QmlError *jobError() const;
    // Read from this object, not from the core job, so each change of the field needs
    // checkStatusTaskStatusChanged() for bindings to follow.
    QmlEnums::TaskStatus checkStatusTaskStatus() const { return m_checkStatusTaskStatus; }

    Q_INVOKABLE bool start();
    Q_INVOKABLE bool pause();
    Q_INVOKABLE bool cancel();
    Q_INVOKABLE Q_REVISION(1) QString checkStatus();

    QQmlListProperty<QObject> jobObjects();

signals:
    void jobStatusChanged();
    void jobErrorChanged();
    void messagesChanged();
    // The revision matches the REVISION 1 of the property, which hides both from QML that imports
    // an earlier revision.
    Q_REVISION(1) void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(1) void checkStatusTaskStatusChanged();
    Q_REVISION(1) void progressChanged();

protected:
    // Wires the core job's status, messages, progress and check-status ends, then the base's errors.
    void connectSignals();

private:
    // Hands the pending credential and request configuration to the core job. A credential held for the
    // job a restore replaced goes only to the same origin (scheme, host, port) as that job's URL.
    void applyCache(const QUrl &previousUrl = QUrl());
    // Runs without a this pointer; the owning job is reachable through list->object.
    static void appendJobObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::JobImpl> m_job;
    QmlEnums::JobType m_jobType;
    // Holds core messages rather than wrappers; QmlJobMessage::listAt() has to supply the QML
    // object for an index.
    QList<std::shared_ptr<QGVImpl::JobMessageImpl>> m_messages;
    QmlEnums::TaskStatus m_checkStatusTaskStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Not owned: either may be destroyed while it waits.
    QPointer<QmlCredential> m_pendingCredential;
    // A QPointer turns null when its object is destroyed, so test it before use.
    QPointer<QmlRequestConfiguration> m_pendingRequestConfiguration;
};
