/*
 * Declares the QML face of a tile export task, which joins a QObject base to two mixins for remote
 * access and cancelling. The mixins reach the core through remoteTask() and the QObject through
 * qobject(). State lives in two places: the core task holds what belongs to the service, while
 * this class keeps the URL, the latest default parameters with their status, and the jobs. Because
 * setting the URL may swap the core task, code should ask for it anew instead of keeping a raw
 * pointer.
 */
#pragma once

#include "ExportTileCacheTaskImpl.h"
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
class EstimateTileCacheSizeJobImpl;
class ExportTileCacheJobImpl;
class ExportTileCacheParametersImpl;
class ExportTileCacheTaskImpl;
} // namespace QGVImpl

class QmlEstimateTileCacheSizeJob;
class QmlExportTileCacheJob;
class QmlExportTileCacheParameters;
class QmlGeometry;
class QmlTerrikMapServiceInfo;

// Takes the tiles of a tiled map service offline ("ExportTileCacheTask"): default parameters for an area,
// estimate jobs and export jobs. The jobs it made stay in its job lists for its whole life.
class QmlExportTileCacheTask : public QmlObject,
                               public QmlRemoteTask<QmlExportTileCacheTask, QGVImpl::ExportTileCacheTaskImpl>,
                               public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTerrikMapServiceInfo *mapServiceInfo READ mapServiceInfo NOTIFY mapServiceInfoChanged)
    Q_PROPERTY(QQmlListProperty<QmlExportTileCacheJob> exportTileCacheJobs READ exportTileCacheJobs NOTIFY
            exportTileCacheJobsChanged)
    Q_PROPERTY(QQmlListProperty<QmlEstimateTileCacheSizeJob> estimateTileCacheSizeJobs READ
            estimateTileCacheSizeJobs NOTIFY estimateTileCacheSizeJobsChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultExportTileCacheParametersStatus READ
            createDefaultExportTileCacheParametersStatus NOTIFY
                createDefaultExportTileCacheParametersStatusChanged)
    Q_PROPERTY(QmlExportTileCacheParameters *defaultExportTileCacheParameters READ
            defaultExportTileCacheParameters NOTIFY createDefaultExportTileCacheParametersStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlExportTileCacheTask(QObject *parent = nullptr);
    // Wraps an existing core task; null gives a new empty one.
    QmlExportTileCacheTask(const std::shared_ptr<QGVImpl::ExportTileCacheTaskImpl> &task, QObject *parent);
    ~QmlExportTileCacheTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer. A later setUrl() may replace the task and free the one it points to.
    QGVImpl::ExportTileCacheTaskImpl *rtExportTileCacheTaskImpl() const { return m_task.get(); }
    // Keeps the task alive for the holder, but after a URL change it may no longer be the one this
    // object uses.
    std::shared_ptr<QGVImpl::ExportTileCacheTaskImpl> rtExportTileCacheTaskImplSP() const { return m_task; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // Returns the id that cancelTask() takes, or the invalid id while an earlier request is still
    // running.
    Q_INVOKABLE QString createDefaultExportTileCacheParameters(
        QmlGeometry *areaOfInterest, double minScale, double maxScale);
    Q_INVOKABLE QmlExportTileCacheJob *exportTileCache(
        QmlExportTileCacheParameters *parameters, const QUrl &downloadFileUrl);
    Q_INVOKABLE QmlEstimateTileCacheSizeJob *estimateTileCacheSize(QmlExportTileCacheParameters *parameters);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    void emitLoadablePropertiesChanged() override;
    QObject *qobject() override { return this; }
    // Answers from m_url, not from the core task.
    QUrl url() const override;

    // Refused with an error once the task is loading or loaded.
    void setUrl(const QUrl &url);
    QmlTerrikMapServiceInfo *mapServiceInfo() const;
    QQmlListProperty<QmlExportTileCacheJob> exportTileCacheJobs();
    QQmlListProperty<QmlEstimateTileCacheSizeJob> estimateTileCacheSizeJobs();
    // Shares its notify signal with defaultExportTileCacheParameters, so the handler must store
    // both values before it emits.
    QmlEnums::TaskStatus createDefaultExportTileCacheParametersStatus() const { return m_defaultsStatus; }
    QmlExportTileCacheParameters *defaultExportTileCacheParameters() const;
    QmlError *loadError() const;
    QQmlListProperty<QObject> taskObjects();

signals:
    void urlChanged();
    void credentialChanged();
    void mapServiceInfoChanged();
    void exportTileCacheJobsChanged();
    void estimateTileCacheSizeJobsChanged();
    void createDefaultExportTileCacheParametersStatusChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    // Carries the same revision as its property, so QML sees the two together, under an import
    // that registers revision 1.
    Q_REVISION(1) void requestConfigurationChanged();

protected:
    // Returns the current member on each call, so the mixin follows a replaced task.
    std::shared_ptr<QGVImpl::ExportTileCacheTaskImpl> remoteTask() const override { return m_task; }

private:
    void connectTask();
    // Swaps in a core task for m_url and connects it; does nothing when m_url is empty.
    void tryInitialize();
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null: the constructor and tryInitialize() both make sure of it.
    std::shared_ptr<QGVImpl::ExportTileCacheTaskImpl> m_task;
    // Kept apart from the core task because it is set first and the new task is then built from
    // it.
    QUrl m_url;
    // Ready until the first request; a completion sets it to completed or errored.
    QmlEnums::TaskStatus m_defaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    bool m_defaultsFailed = false;
    // Result of the latest completion, null after a failed one.
    std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> m_defaults;
    // Grows by one with each job made. The list property points straight at it, so its element
    // type must match the cast in the job class's list functions.
    QList<std::shared_ptr<QGVImpl::ExportTileCacheJobImpl>> m_exportJobs;
    QList<std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl>> m_estimateJobs;
};
