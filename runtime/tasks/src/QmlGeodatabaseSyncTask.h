/*
 * Declares the QML face of a core sync task: properties to bind to, operations to call and the
 * state behind them. A caller starts an operation, gets a task id and watches the matching status;
 * where there is a result property, it shares the status's notify signal, so both are read afresh
 * together. Generating and syncing return job objects, which are also kept in lists. Getters such
 * as loadStatus and requestConfiguration, which the properties name but the class doesn't declare,
 * come from the base classes.
 */
#pragma once

#include "GeodatabaseSyncTaskImpl.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"
#include "QmlRemoteTask.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class GenerateGeodatabaseJobImpl;
class GenerateGeodatabaseParametersImpl;
class GeodatabaseSyncTaskImpl;
class SyncGeodatabaseJobImpl;
class SyncGeodatabaseParametersImpl;
class SyncLayerResultImpl;
} // namespace QGVImpl

class QmlGenerateGeodatabaseJob;
class QmlGenerateGeodatabaseParameters;
class QmlGeodatabase;
class QmlGeometry;
class QmlSyncGeodatabaseJob;
class QmlSyncGeodatabaseParameters;
class QmlSyncLayerResult;
class QmlTerrikFeatureServiceInfo;

// Takes a sync-enabled feature service offline ("GeodatabaseSyncTask"): default parameters, generate and
// sync jobs, registration of geodatabases with the service, and delta imports. The jobs it made stay in
// its job lists for its whole life.
class QmlGeodatabaseSyncTask : public QmlObject,
                               public QmlRemoteTask<QmlGeodatabaseSyncTask, QGVImpl::GeodatabaseSyncTaskImpl>,
                               public QmlCancelable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTerrikFeatureServiceInfo *featureServiceInfo READ featureServiceInfo NOTIFY
            featureServiceInfoChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultGenerateParametersStatus READ
            createDefaultGenerateParametersStatus NOTIFY createDefaultGenerateParametersStatusChanged)
    Q_PROPERTY(QmlGenerateGeodatabaseParameters *defaultGenerateGeodatabaseParameters READ
            defaultGenerateGeodatabaseParameters NOTIFY createDefaultGenerateParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultSyncParametersStatus READ createDefaultSyncParametersStatus
            NOTIFY createDefaultSyncParametersStatusChanged)
    Q_PROPERTY(QmlSyncGeodatabaseParameters *defaultSyncGeodatabaseParameters READ
            defaultSyncGeodatabaseParameters NOTIFY createDefaultSyncParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus importGeodatabaseDeltaStatus READ importGeodatabaseDeltaStatus NOTIFY
            importGeodatabaseDeltaStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlSyncLayerResult> importGeodatabaseDeltaResults READ
            importGeodatabaseDeltaResults NOTIFY importGeodatabaseDeltaStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus unregisterStatus READ unregisterStatus NOTIFY unregisterStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus registerSyncEnabledGeodatabaseStatus READ
            registerSyncEnabledGeodatabaseStatus NOTIFY registerSyncEnabledGeodatabaseStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlGenerateGeodatabaseJob> generateGeodatabaseJobs READ
            generateGeodatabaseJobs NOTIFY generateGeodatabaseJobsChanged)
    Q_PROPERTY(QQmlListProperty<QmlSyncGeodatabaseJob> syncGeodatabaseJobs READ syncGeodatabaseJobs NOTIFY
            syncGeodatabaseJobsChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlGeodatabaseSyncTask(QObject *parent = nullptr);
    // Wraps an existing core task; null is allowed and gives a fresh one.
    QmlGeodatabaseSyncTask(const std::shared_ptr<QGVImpl::GeodatabaseSyncTaskImpl> &task, QObject *parent);
    ~QmlGeodatabaseSyncTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is good only as long as the core task lives, and setUrl may replace that
    // task; take the shared pointer below to hold on to one.
    QGVImpl::GeodatabaseSyncTaskImpl *rtGeodatabaseSyncTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::GeodatabaseSyncTaskImpl> rtGeodatabaseSyncTaskImplSP() const { return m_task; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // The returned id serves for cancelTask; the parameters come later, in
    // defaultGenerateGeodatabaseParameters, once the status is completed. A second call during a
    // run gets the invalid id.
    Q_INVOKABLE QString createDefaultGenerateGeodatabaseParameters(QmlGeometry *extent);
    Q_INVOKABLE QString createDefaultSyncGeodatabaseParameters(QmlGeodatabase *geodatabase);
    // Q_REVISION hides the method from QML imports older than the version it is registered for, so
    // documents written against those see no new name.
    Q_INVOKABLE Q_REVISION(3) QString createDefaultSyncGeodatabaseParametersWithSyncDirection(
        QmlGeodatabase *geodatabase, QmlEnums::SyncDirection syncDirection);
    Q_INVOKABLE QString unregisterGeodatabase(QmlGeodatabase *geodatabase);
    // Works from the sync id alone, without a QmlGeodatabase; text that doesn't parse as a UUID
    // gives the invalid id.
    Q_INVOKABLE Q_REVISION(2) QString unregisterGeodatabaseWithSyncId(const QString &syncId);
    Q_INVOKABLE QString registerSyncEnabledGeodatabase(QmlGeodatabase *geodatabase);
    Q_INVOKABLE QString importGeodatabaseDelta(QmlGeodatabase *geodatabase, const QString &pathToDeltaFile);
    // Returns null when the core makes no job; otherwise the new job is also in
    // generateGeodatabaseJobs.
    Q_INVOKABLE QmlGenerateGeodatabaseJob *generateGeodatabase(
        QmlGenerateGeodatabaseParameters *parameters, const QUrl &urlToGeodatabaseFile);
    Q_INVOKABLE QmlSyncGeodatabaseJob *syncGeodatabase(
        QmlSyncGeodatabaseParameters *parameters, QmlGeodatabase *geodatabase);
    Q_INVOKABLE Q_REVISION(3) QmlSyncGeodatabaseJob *syncGeodatabaseWithSyncDirection(
        QmlEnums::SyncDirection syncDirection, bool rollbackOnFailure, QmlGeodatabase *geodatabase);
    // Cancelling the running import also stops its completion from being taken up here.
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    void emitLoadablePropertiesChanged() override;
    QObject *qobject() override { return this; }
    QUrl url() const override;
    void setCredential(QmlCredential *credential) override;

    // Makes a new core task even for an unchanged url, carrying over the request configuration,
    // and the credential if the origin stays the same.
    void setUrl(const QUrl &url);
    QmlTerrikFeatureServiceInfo *featureServiceInfo() const;
    QmlEnums::TaskStatus createDefaultGenerateParametersStatus() const { return m_generateDefaultsStatus; }
    QmlGenerateGeodatabaseParameters *defaultGenerateGeodatabaseParameters() const;
    QmlEnums::TaskStatus createDefaultSyncParametersStatus() const { return m_syncDefaultsStatus; }
    QmlSyncGeodatabaseParameters *defaultSyncGeodatabaseParameters() const;
    QmlEnums::TaskStatus importGeodatabaseDeltaStatus() const { return m_importStatus; }
    // The returned list reads m_importResults directly, so it follows the next completed import.
    QQmlListProperty<QmlSyncLayerResult> importGeodatabaseDeltaResults();
    QmlEnums::TaskStatus unregisterStatus() const { return m_unregisterStatus; }
    QmlEnums::TaskStatus registerSyncEnabledGeodatabaseStatus() const { return m_registerStatus; }
    QQmlListProperty<QmlGenerateGeodatabaseJob> generateGeodatabaseJobs();
    QQmlListProperty<QmlSyncGeodatabaseJob> syncGeodatabaseJobs();
    QmlError *loadError() const;
    QQmlListProperty<QObject> taskObjects();

signals:
    void urlChanged();
    void credentialChanged();
    void featureServiceInfoChanged();
    void createDefaultGenerateParametersStatusChanged();
    void createDefaultSyncParametersStatusChanged();
    void unregisterStatusChanged();
    void generateGeodatabaseJobsChanged();
    void syncGeodatabaseJobsChanged();
    void registerSyncEnabledGeodatabaseStatusChanged();
    void importGeodatabaseDeltaStatusChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    // Carries the same revision as its property, so both appear to QML from the same import
    // version on.
    Q_REVISION(1) void requestConfigurationChanged();

protected:
    // Gives the base class the current core task, so it follows the replacement made by setUrl.
    std::shared_ptr<QGVImpl::GeodatabaseSyncTaskImpl> remoteTask() const override { return m_task; }

private:
    // Must run once for each new m_task, after the handlers of the old one are disconnected.
    void connectTask();
    void tryInitialize();
    // The one-at-a-time rule, the core call, and the status of an operation that answers a task id.
    QString startOperation(const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &call,
        QmlEnums::TaskStatus *status, void (QmlGeodatabaseSyncTask::*changed)(), const QString &operation,
        const char *function);
    QmlSyncGeodatabaseJob *keepSyncJob(const std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl> &job);
    // Static because QQmlListProperty takes plain function pointers; the task is found through the
    // list's object.
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null: the constructors and tryInitialize put a real object here.
    std::shared_ptr<QGVImpl::GeodatabaseSyncTaskImpl> m_task;
    // The url last accepted by setUrl. It is written before the core task is replaced, so for a
    // moment it is ahead of the core task's own url.
    QUrl m_url;
    // One status per kind of operation, so different kinds may run side by side while a second run
    // of the same kind is refused. startOperation takes the address of these fields.
    QmlEnums::TaskStatus m_generateDefaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_syncDefaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_unregisterStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_registerStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_importStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // The import this task started: only its end moves the task's import status.
    QString m_importTaskId;
    // Result of the latest finished run; a failed run puts null here.
    std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> m_generateDefaults;
    std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> m_syncDefaults;
    // The list property points at this member, so it must stay at one address for the object's
    // life.
    QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> m_importResults;
    // Holds core jobs, not the wrappers given to QML, so a job is kept even if its wrapper goes
    // away.
    QList<std::shared_ptr<QGVImpl::GenerateGeodatabaseJobImpl>> m_generateJobs;
    QList<std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl>> m_syncJobs;
};
