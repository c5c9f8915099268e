/*
 * Declares the QML face of a vector tile export task, built from a QObject base and two mixins for
 * remote access and cancelling. The mixins work on the core task given by remoteTask() and on the
 * object given by qobject(). The core task holds the source and load state; this class adds the
 * latest default parameters, the jobs and the watch on the portal item. The source has to be
 * chosen before load(), since both of its setters refuse later changes.
 */
#pragma once

#include "ExportVectorTilesTaskImpl.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"
#include "QmlRemoteTask.h"

#include <QList>
#include <QMetaObject>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ExportVectorTilesJobImpl;
class ExportVectorTilesParametersImpl;
class ExportVectorTilesTaskImpl;
} // namespace QGVImpl

class QmlExportVectorTilesJob;
class QmlExportVectorTilesParameters;
class QmlGeometry;
class QmlPortalItem;
class QmlVectorTileSourceInfo;

// Takes the tiles and style resources of a vector tile service offline ("ExportVectorTilesTask"), named by
// its URL or a portal item. The jobs it made stay in its job list for its whole life.
class QmlExportVectorTilesTask
    : public QmlObject,
      public QmlRemoteTask<QmlExportVectorTilesTask, QGVImpl::ExportVectorTilesTaskImpl>,
      public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QQmlListProperty<QmlExportVectorTilesJob> exportVectorTilesJobs READ exportVectorTilesJobs
            NOTIFY exportVectorTilesJobsChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultExportVectorTilesParametersStatus READ
            createDefaultExportVectorTilesParametersStatus NOTIFY
                createDefaultExportVectorTilesParametersStatusChanged)
    Q_PROPERTY(QmlExportVectorTilesParameters *defaultExportVectorTilesParameters READ
            defaultExportVectorTilesParameters NOTIFY createDefaultExportVectorTilesParametersStatusChanged)
    Q_PROPERTY(QmlVectorTileSourceInfo *sourceInfo READ sourceInfo NOTIFY sourceInfoChanged)
    Q_PROPERTY(QmlPortalItem *portalItem READ portalItem WRITE setPortalItem NOTIFY portalItemChanged)
    Q_PROPERTY(bool hasStyleResources READ hasStyleResources NOTIFY hasStyleResourcesChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlExportVectorTilesTask(QObject *parent = nullptr);
    // Wraps an existing core task; null gives a new empty one.
    QmlExportVectorTilesTask(
        const std::shared_ptr<QGVImpl::ExportVectorTilesTaskImpl> &task, QObject *parent);
    ~QmlExportVectorTilesTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed: valid as long as this object or another owner keeps the core task.
    QGVImpl::ExportVectorTilesTaskImpl *rtExportVectorTilesTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::ExportVectorTilesTaskImpl> rtExportVectorTilesTaskImplSP() const
    {
        return m_task;
    }

    // Returns at once with an id for cancelTask(). The parameters are read from
    // defaultExportVectorTilesParameters after the status signal.
    Q_INVOKABLE QString createDefaultExportVectorTilesParameters(
        QmlGeometry *areaOfInterest, double maxScale);
    // Returns null when the core makes no job. The path is given as a file URL.
    Q_INVOKABLE QmlExportVectorTilesJob *exportVectorTiles(
        QmlExportVectorTilesParameters *parameters, const QUrl &vectorTileCachePath);
    // One job writes both outputs, each to its own path.
    Q_INVOKABLE QmlExportVectorTilesJob *exportVectorTilesWithStyleResources(
        QmlExportVectorTilesParameters *parameters, const QUrl &vectorTileCachePath,
        const QUrl &itemResourcePath);
    // For the style resources without any tiles.
    Q_INVOKABLE QmlExportVectorTilesJob *exportStyleResourceCache(const QUrl &itemResourcePath);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

    QObject *qobject() override { return this; }
    void emitLoadablePropertiesChanged() override;

    void setUrl(const QUrl &url);
    QmlPortalItem *portalItem() const;
    // Follows later changes of the item until loading begins; null is ignored.
    void setPortalItem(QmlPortalItem *portalItem);
    QQmlListProperty<QmlExportVectorTilesJob> exportVectorTilesJobs();
    // Shares one notify signal with the default parameters, so a single emit refreshes both.
    QmlEnums::TaskStatus createDefaultExportVectorTilesParametersStatus() const { return m_defaultsStatus; }
    QmlExportVectorTilesParameters *defaultExportVectorTilesParameters() const;
    QmlVectorTileSourceInfo *sourceInfo() const;
    bool hasStyleResources() const;
    QmlError *loadError() const;
    QQmlListProperty<QObject> taskObjects();

signals:
    void exportVectorTilesJobsChanged();
    void createDefaultExportVectorTilesParametersStatusChanged();
    void hasStyleResourcesChanged();
    void portalItemChanged();
    void sourceInfoChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void requestConfigurationChanged();
    void urlChanged();
    void credentialChanged();

protected:
    // The mixin's way to the core task; it shares ownership instead of lending a raw pointer.
    std::shared_ptr<QGVImpl::ExportVectorTilesTaskImpl> remoteTask() const override { return m_task; }

private:
    // Called once, from the constructor, because m_task is never replaced. A second call would
    // connect the completion handler twice.
    void connectTask();
    // Lists and wraps a new core job; null passes through as null.
    QmlExportVectorTilesJob *keep(const std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl> &job);
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null, and the same object from construction to destruction.
    std::shared_ptr<QGVImpl::ExportVectorTilesTaskImpl> m_task;
    // Ready until the first request. It also guards against a second request while one is running.
    QmlEnums::TaskStatus m_defaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Replaced by each completion, with null after a failed one.
    std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> m_defaults;
    // Core jobs in the order they were made, with nothing taken out. The list property points at
    // this member, so its type must stay the one QmlExportVectorTilesJob casts to.
    QList<std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl>> m_jobs;
    // Connection to the current portal item's change signal. There is at most one, as
    // setPortalItem() cuts the old before making the new.
    QMetaObject::Connection m_portalItemWatch;
};
