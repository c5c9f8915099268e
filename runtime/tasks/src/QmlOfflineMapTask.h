/*
 * Declares the QML type that takes a map offline, combining a QML object, a remote loadable task
 * over one core task, and a cancelable whose operations are stopped by task id. Each asynchronous
 * operation is exposed as a status property and a result property that share one notify signal;
 * the status starts at Ready and the result follows on completion. Accessors for the credential
 * and request configuration are inherited rather than declared here.
 */
#pragma once

#include "OfflineMapTaskImpl.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"
#include "QmlRemoteTask.h"

#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// The sources that use these types include their full headers; here they are named only through
// pointers and shared_ptr.
class GenerateOfflineMapParameterOverridesImpl;
class GenerateOfflineMapParametersImpl;
class OfflineMapCapabilitiesImpl;
class OfflineMapTaskImpl;
} // namespace QGVImpl

class QmlDownloadPreplannedOfflineMapJob;
class QmlDownloadPreplannedOfflineMapParameters;
class QmlGenerateOfflineMapJob;
class QmlGenerateOfflineMapParameterOverrides;
class QmlGenerateOfflineMapParameters;
class QmlGeometry;
class QmlMap;
class QmlOfflineMapCapabilities;
class QmlPortalItem;
class QmlPreplannedMapArea;
class QmlPreplannedMapAreaListModel;

// Takes a web map offline on demand or from its preplanned areas ("OfflineMapTask"). It keeps none of the
// jobs it makes.
class QmlOfflineMapTask : public QmlObject,
                          public QmlRemoteTask<QmlOfflineMapTask, QGVImpl::OfflineMapTaskImpl>,
                          public QmlCancelable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlMap *onlineMap READ onlineMap WRITE setOnlineMap NOTIFY onlineMapChanged)
    Q_PROPERTY(QmlPortalItem *portalItem READ portalItem WRITE setPortalItem NOTIFY portalItemChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultGenerateOfflineMapParametersStatus READ
            createDefaultGenerateOfflineMapParametersStatus NOTIFY
                createDefaultGenerateOfflineMapParametersStatusChanged)
    Q_PROPERTY(QmlGenerateOfflineMapParameters *createDefaultGenerateOfflineMapParametersResult READ
            createDefaultGenerateOfflineMapParametersResult NOTIFY
                createDefaultGenerateOfflineMapParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createGenerateOfflineMapParameterOverridesStatus READ
            createGenerateOfflineMapParameterOverridesStatus NOTIFY
                createGenerateOfflineMapParameterOverridesStatusChanged REVISION 4)
    Q_PROPERTY(QmlGenerateOfflineMapParameterOverrides *createGenerateOfflineMapParameterOverridesResult READ
            createGenerateOfflineMapParameterOverridesResult NOTIFY
                createGenerateOfflineMapParameterOverridesStatusChanged REVISION 4)
    Q_PROPERTY(QmlEnums::TaskStatus offlineMapCapabilitiesStatus READ offlineMapCapabilitiesStatus NOTIFY
            offlineMapCapabilitiesStatusChanged)
    Q_PROPERTY(QmlOfflineMapCapabilities *offlineMapCapabilitiesResult READ offlineMapCapabilitiesResult
            NOTIFY offlineMapCapabilitiesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus preplannedMapAreasStatus READ preplannedMapAreasStatus NOTIFY
            preplannedMapAreasStatusChanged REVISION 2)
    Q_PROPERTY(QmlPreplannedMapAreaListModel *preplannedMapAreaList READ preplannedMapAreaList NOTIFY
            preplannedMapAreasStatusChanged REVISION 2)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlOfflineMapTask(QObject *parent = nullptr);
    // Accepts null for task and then creates a core task, so the accessors below do not return
    // null.
    QmlOfflineMapTask(const std::shared_ptr<QGVImpl::OfflineMapTaskImpl> &task, QObject *parent);
    ~QmlOfflineMapTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Non-owning; keep the shared_ptr from the SP variant when the core task must outlive this
    // wrapper.
    QGVImpl::OfflineMapTaskImpl *rtOfflineMapTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::OfflineMapTaskImpl> rtOfflineMapTaskImplSP() const { return m_task; }

    // Returns a task id at once, not the parameters. Those are read from
    // createDefaultGenerateOfflineMapParametersResult after its status signal reports completion.
    Q_INVOKABLE QString createDefaultGenerateOfflineMapParameters(QmlGeometry *areaOfInterest);
    // Revision 4 limits the method to QML imports of the version registered with that revision or
    // newer; C++ code can call it regardless.
    Q_REVISION(4)
    Q_INVOKABLE QString createDefaultGenerateOfflineMapParametersWithScale(
        QmlGeometry *areaOfInterest, double minScale, double maxScale);
    Q_REVISION(4)
    Q_INVOKABLE QString createGenerateOfflineMapParameterOverrides(
        QmlGenerateOfflineMapParameters *parameters);
    // Has its own status and result, independent of the other three operations, so it can overlap
    // with them but not with itself.
    Q_INVOKABLE QString offlineMapCapabilities(QmlGenerateOfflineMapParameters *parameters);
    Q_REVISION(2) Q_INVOKABLE QString preplannedMapAreas();
    // Hands back a job directly, without a task id, so cancelTask and the status properties do not
    // apply to it.
    Q_INVOKABLE QmlGenerateOfflineMapJob *generateOfflineMap(
        QmlGenerateOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath);
    Q_REVISION(4)
    Q_INVOKABLE QmlGenerateOfflineMapJob *generateOfflineMapWithOverrides(
        QmlGenerateOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath,
        QmlGenerateOfflineMapParameterOverrides *parameterOverrides);
    // The default for excludeBasemap also holds in QML, where a call with two arguments is
    // accepted and includes the basemap.
    Q_REVISION(2)
    Q_INVOKABLE QmlDownloadPreplannedOfflineMapJob *downloadPreplannedOfflineMap(
        QmlPreplannedMapArea *area, const QUrl &downloadDirectoryPath, bool excludeBasemap = false);
    Q_REVISION(4)
    Q_INVOKABLE QmlDownloadPreplannedOfflineMapJob *downloadPreplannedOfflineMapWithParameters(
        QmlDownloadPreplannedOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath);
    // Takes an id returned by one of the asynchronous methods above and passes the answer of the
    // base helper through.
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

    // Empty, so the load signals do not come from this hook; they are wired to the core task when
    // the wrapper is constructed.
    void emitLoadablePropertiesChanged() override { }
    // Lets code that holds only a QmlCancelable reach the QObject behind it.
    QObject *qobject() override { return this; }

    QmlMap *onlineMap() const;
    // Ignores null and is refused once the task is loaded, so the map has to be chosen before
    // load().
    void setOnlineMap(QmlMap *map);
    QmlPortalItem *portalItem() const;
    void setPortalItem(QmlPortalItem *portalItem);
    // Writes are ignored: the URL comes from the map.
    void setUrl(const QUrl &) { }
    QmlEnums::TaskStatus createDefaultGenerateOfflineMapParametersStatus() const { return m_defaultsStatus; }
    QmlGenerateOfflineMapParameters *createDefaultGenerateOfflineMapParametersResult() const;
    QmlEnums::TaskStatus createGenerateOfflineMapParameterOverridesStatus() const
    {
        return m_overridesStatus;
    }
    QmlGenerateOfflineMapParameterOverrides *createGenerateOfflineMapParameterOverridesResult() const;
    QmlEnums::TaskStatus offlineMapCapabilitiesStatus() const { return m_capabilitiesStatus; }
    QmlOfflineMapCapabilities *offlineMapCapabilitiesResult() const;
    QmlEnums::TaskStatus preplannedMapAreasStatus() const { return m_areasStatus; }
    // Not const, since the first read may create the model. It does not start a query;
    // preplannedMapAreas() does that.
    QmlPreplannedMapAreaListModel *preplannedMapAreaList();
    QmlError *loadError() const;
    QQmlListProperty<QObject> taskObjects();

signals:
    void onlineMapChanged();
    void portalItemChanged();
    void createDefaultGenerateOfflineMapParametersStatusChanged();
    // Carries the same revision as the two properties it notifies; the three should be changed
    // together.
    Q_REVISION(4) void createGenerateOfflineMapParameterOverridesStatusChanged();
    void offlineMapCapabilitiesStatusChanged();
    Q_REVISION(2) void preplannedMapAreasStatusChanged();
    void urlChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void requestConfigurationChanged();

protected:
    // Hook for the base template. A call from a base constructor would not reach this override,
    // because m_task does not exist yet at that point.
    std::shared_ptr<QGVImpl::OfflineMapTaskImpl> remoteTask() const override { return m_task; }

private:
    void connectTask();
    // minScale and maxScale count only when withScale is true.
    QString defaults(
        QmlGeometry *areaOfInterest, bool withScale, double minScale, double maxScale, const char *function);
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null after construction and never replaced, so connections made to it in the
    // constructor hold for the wrapper's whole life.
    std::shared_ptr<QGVImpl::OfflineMapTaskImpl> m_task;
    // Doubles as the guard against a second start of the same operation. Its address is handed to
    // trackTask, so it has to remain a member that lives as long as the wrapper.
    QmlEnums::TaskStatus m_defaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_overridesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_capabilitiesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_areasStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Last completed result, or null after a failure. A new run leaves it in place until its own
    // completion.
    std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> m_defaults;
    std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> m_overrides;
    std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> m_capabilities;
    // A QPointer, so a model deleted elsewhere reads as null and is created anew on the next read
    // or completion instead of being used after its end.
    QPointer<QmlPreplannedMapAreaListModel> m_areas;
    // One handle per watched property, so replacing the map leaves the portal item's watch
    // connected, and the reverse.
    QMetaObject::Connection m_onlineMapWatch;
    QMetaObject::Connection m_portalItemWatch;
};
