#pragma once

#include "FeatureServiceJson.h"
#include "GeodatabaseReplica.h"
#include "JobImpl.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class CredentialImpl;
class GeodatabaseImpl;
class GenerateGeodatabaseParametersImpl;
class GeometryImpl;
class SyncGeodatabaseParametersImpl;
class SyncLayerResultImpl;
class TaskWatcherImpl;
class TerrikFeatureServiceInfoImpl;

// A job that runs one job of a feature service: POST <service>/jobs {"operation", ...} answers {"jobId"};
// GET <service>/jobs/<id> answers {"status": "running" | "succeeded" | "failed", "progress", "messages",
// "result"} and is asked again until the job ends. Around it the kinds do their own local work.
//
// Rules:
// - pause() stops after the request in flight; start() goes on from the step it stopped at, following the
//   server job it already has rather than starting another.
// - cancel() fails the job with "Job cancelled" and drops what it wrote.
// - checkStatus() asks the server once about the server job; false without one.
class ServiceJobImpl : public JobImpl
{
    Q_OBJECT

public:
    ~ServiceJobImpl() override;

    // The service's answer at most this large.
    static constexpr qint64 MaximumAnswer = 256 * 1024 * 1024;

protected:
    ServiceJobImpl(int jobType, const QUrl &url);

    bool startWork() override;
    bool cancelWork() override;
    bool pauseWork() override;
    void refresh(const std::function<void(bool)> &done) override;

    // The next step of the kind's work from where it stands; each ends in next(), failWork() or succeed().
    virtual void run() = 0;
    // Drops what the job wrote (cancel, failure).
    virtual void discardWork() { }

    // Where the work stands: each kind numbers its steps.
    int stage() const { return m_stage; }
    void setStage(int stage) { m_stage = stage; }
    // Goes on with the next step on the event loop, unless a pause was asked for.
    void next();
    void failWork(const QString &message);

    using Answer = std::function<void(const QByteArray &body)>;
    // A GET (no body) or a JSON POST to the service's path; a failure fails the job.
    void request(const QString &path, const QJsonObject *body, const QString &what, const Answer &answer);
    // A GET of a file's bytes: only a failed request fails the job, as any bytes may be the file.
    void download(const QString &path, const QString &what, const Answer &answer);
    // Submits the server job (unless it has one already), follows it to its end, and hands over its result.
    void serverJob(const QJsonObject &body, const std::function<void(const QJsonObject &result)> &done);
    QUrl serviceUrl(const QString &path) const;

private:
    void poll(const std::function<void(const QJsonObject &result)> &done);
    void send(
        const QString &path, const QJsonObject *body, bool file, const QString &what, const Answer &answer);

    int m_stage = 0;
};

// Writes a geodatabase from a sync-enabled feature service: the service's description and its layers', a
// "generate" server job ({"syncId", "generation"}), each layer's rows (the where clause, then the
// extent by GEOS when the option uses geometry), and then the file, written beside the path and renamed
// over it, so a failed job leaves an existing file as it was. With returnAttachments, the attachments of
// the rows taken from layers that have attachments go into the file before it is renamed: the list of
// each feature (GET <layer>/features/<oid>/attachments), then each file's bytes; one that cannot be
// fetched fails the job, as a geodatabase missing some files would look whole.
class GenerateGeodatabaseJobImpl : public ServiceJobImpl
{
    Q_OBJECT

public:
    GenerateGeodatabaseJobImpl();
    GenerateGeodatabaseJobImpl(const QUrl &url,
        const std::shared_ptr<GenerateGeodatabaseParametersImpl> &parameters, const QString &path);
    ~GenerateGeodatabaseJobImpl() override;

    QString path() const { return m_path; }
    std::shared_ptr<GenerateGeodatabaseParametersImpl> parameters() const { return m_parameters; }
    std::shared_ptr<GeodatabaseImpl> result() const { return m_result; }

protected:
    void run() override;
    void discardWork() override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    struct AttachmentOwner
    {
        QString tableName;
        qint64 layerId = -1;
        qint64 featureId = -1;
    };

    void describeLayers(int index);
    void queryLayers(int index);
    bool writePart(QString *error);
    bool listAttachmentOwners(QString *error);
    void takeAttachments();
    void downloadAttachments(const AttachmentOwner &owner,
        const QList<FeatureServiceJson::Attachment> &listed,
        const std::shared_ptr<QList<GeodatabaseReplica::Attachment>> &taken);
    bool finishFile(QString *error);

    std::shared_ptr<GenerateGeodatabaseParametersImpl> m_parameters;
    QString m_path;
    QList<qint64> m_layerIds;
    QList<GeodatabaseReplica::Layer> m_layers;
    QUuid m_syncId;
    qint64 m_generation = 0;
    // The features whose attachments are taken, and how many of them are in the file.
    QList<AttachmentOwner> m_attachmentOwners;
    int m_attachmentOwnersDone = 0;
    // A restored job whose rows were written: the features whose attachments are already in the file
    // (-1: none restored).
    int m_restoredOwnersDone = -1;
    std::shared_ptr<GeodatabaseImpl> m_result;
};

// Syncs a geodatabase with its service: the local edits of the layers that upload (and their attachment
// edits, when the file's attachments sync), a "sync" server job with them, and the answer applied in one
// transaction (GeodatabaseReplica::apply). The service's attachment changes are taken only by a file whose
// attachments sync both ways.
class SyncGeodatabaseJobImpl : public ServiceJobImpl
{
    Q_OBJECT

public:
    SyncGeodatabaseJobImpl();
    SyncGeodatabaseJobImpl(const QUrl &url, const std::shared_ptr<SyncGeodatabaseParametersImpl> &parameters,
        const std::shared_ptr<GeodatabaseImpl> &geodatabase);
    ~SyncGeodatabaseJobImpl() override;

    std::shared_ptr<GeodatabaseImpl> geodatabase() const { return m_geodatabase; }
    QList<std::shared_ptr<SyncLayerResultImpl>> result() const { return m_result; }

protected:
    void run() override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    std::shared_ptr<SyncGeodatabaseParametersImpl> m_parameters;
    std::shared_ptr<GeodatabaseImpl> m_geodatabase;
    QString m_path;
    GeodatabaseReplica::Info m_info;
    QHash<qint64, GeodatabaseReplica::SentEdits> m_sent;
    QJsonObject m_edits;
    QJsonObject m_attachmentEdits;
    QList<std::shared_ptr<SyncLayerResultImpl>> m_result;
};

// The task of a feature service that takes its data offline. Operations that answer a watcher emit their
// completion once, also after a failure (then with empty results, after errorOccurred).
class GeodatabaseSyncTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    GeodatabaseSyncTaskImpl();
    GeodatabaseSyncTaskImpl(const QUrl &url, const std::shared_ptr<CredentialImpl> &credential);
    ~GeodatabaseSyncTaskImpl() override;

    // The process-wide task that reports every delta import.
    static GeodatabaseSyncTaskImpl *instance();

    // Null until a load succeeds.
    std::shared_ptr<TerrikFeatureServiceInfoImpl> featureServiceInfo() const { return m_featureServiceInfo; }

    // One layer option for each layer and table of the service; the extent and its spatial reference.
    std::shared_ptr<TaskWatcherImpl> createDefaultGenerateGeodatabaseParameters(
        const std::shared_ptr<GeometryImpl> &extent);
    // One layer option for each layer of the geodatabase, both ways unless a direction is given.
    std::shared_ptr<TaskWatcherImpl> createDefaultSyncGeodatabaseParameters(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase, int syncDirection = 3);
    std::shared_ptr<TaskWatcherImpl> unregisterGeodatabase(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase);
    std::shared_ptr<TaskWatcherImpl> unregisterGeodatabase(const QUuid &syncId);
    std::shared_ptr<TaskWatcherImpl> registerSyncEnabledGeodatabase(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase);
    // Applies a delta file (the sync answer's form) to the geodatabase; the instance reports it.
    static std::shared_ptr<TaskWatcherImpl> importGeodatabaseDelta(
        const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &path);

    // Null (with errorOccurred) without parameters or with an empty or unwritable path.
    std::shared_ptr<GenerateGeodatabaseJobImpl> generateGeodatabase(
        const std::shared_ptr<GenerateGeodatabaseParametersImpl> &parameters, const QString &path);
    // Null without parameters or geodatabase.
    std::shared_ptr<SyncGeodatabaseJobImpl> syncGeodatabase(
        const std::shared_ptr<SyncGeodatabaseParametersImpl> &parameters,
        const std::shared_ptr<GeodatabaseImpl> &geodatabase);
    std::shared_ptr<SyncGeodatabaseJobImpl> syncGeodatabase(
        int syncDirection, bool rollbackOnFailure, const std::shared_ptr<GeodatabaseImpl> &geodatabase);

signals:
    void defaultGenerateGeodatabaseParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> &parameters);
    void defaultSyncGeodatabaseParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> &parameters);
    void unregisterGeodatabaseCompleted(const QUuid &taskId);
    void registerSyncEnabledGeodatabaseCompleted(const QUuid &taskId);
    void importGeodatabaseDeltaCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> &results);

protected:
    void loadContent(const LoadDone &done) override;

private:
    // Runs one server job for the task; done(error) on the event loop, unless cancelled.
    std::shared_ptr<TaskWatcherImpl> serviceOperation(
        const QJsonObject &body, const std::function<void(const QUuid &taskId, const QString &error)> &done);

    QJsonObject m_description;
    std::shared_ptr<TerrikFeatureServiceInfoImpl> m_featureServiceInfo;
    // The requests of each running operation live with its object, so a cancel or the task's end drops them.
    QHash<QUuid, std::shared_ptr<QObject>> m_operations;
};

} // namespace QGVImpl
