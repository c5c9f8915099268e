/*
 * Gives QML a route task that wraps one shared core task, held in m_task. Statuses are kept per
 * operation in m_operations and looked up by an Operation value, while finished results stay here
 * as core pointers in m_parameters and m_result. Each starting method returns a task id as text,
 * the form that cancelTask takes. A status property and its result property share one notify
 * signal, so a binding to either is refreshed by the same emission.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlNetworkTaskSupport.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QQmlListProperty>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {
// Incomplete types are enough here, because the class only holds shared pointers to them; code
// that uses their members has to include the real headers.
class CredentialImpl;
class RouteParametersImpl;
class RouteResultImpl;
class RouteTaskImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlFeatureCollection;
class QmlPortalItem;
class QmlRequestConfiguration;
class QmlRouteParameters;
class QmlRouteResult;
class QmlRouteTaskInfo;
class QmlTransportationNetworkDataset;

// Routes over a network ("RouteTask"): a file URL of a network database, or a transportation network
// dataset, with the network's name. Each of the four operations has its own status and runs once at a time;
// a failure the core reports before its empty completion ends the operation Errored, an empty result
// without one Completed. The source and credential are fixed while the task loads or is loaded.
class QmlRouteTask : public QmlObject, public QmlLoadable, public QmlCancelable, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString networkName READ networkName WRITE setNetworkName NOTIFY networkNameChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlRouteTaskInfo *routeTaskInfo READ routeTaskInfo NOTIFY routeTaskInfoChanged)
    Q_PROPERTY(QmlTransportationNetworkDataset *transportationNetworkDataset READ transportationNetworkDataset
            WRITE setTransportationNetworkDataset NOTIFY transportationNetworkDatasetChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultParametersStatus READ createDefaultParametersStatus NOTIFY
            createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlRouteParameters *createDefaultParametersResult READ createDefaultParametersResult NOTIFY
            createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus createParametersStatus READ createParametersStatus NOTIFY
            createParametersStatusChanged REVISION 1)
    Q_PROPERTY(QmlRouteParameters *createParametersResult READ createParametersResult NOTIFY
            createParametersStatusChanged REVISION 1)
    Q_PROPERTY(
        QmlEnums::TaskStatus createParametersWithPortalItemStatus READ createParametersWithPortalItemStatus
            NOTIFY createParametersWithPortalItemStatusChanged REVISION 3)
    Q_PROPERTY(
        QmlRouteParameters *createParametersWithPortalItemResult READ createParametersWithPortalItemResult
            NOTIFY createParametersWithPortalItemStatusChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus solveRouteStatus READ solveRouteStatus NOTIFY solveRouteStatusChanged)
    Q_PROPERTY(QmlRouteResult *solveRouteResult READ solveRouteResult NOTIFY solveRouteStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE on a constructor also lets Qt's meta-object system create the task by its class.
    Q_INVOKABLE explicit QmlRouteTask(QObject *parent = nullptr);
    QmlRouteTask(const std::shared_ptr<QGVImpl::RouteTaskImpl> &impl, QObject *parent);
    ~QmlRouteTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The pointer is borrowed: it lasts only as long as some owner of the core task does. Code
    // that may outlive this object should take the shared pointer below instead.
    QGVImpl::RouteTaskImpl *rtRouteTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::RouteTaskImpl> rtRouteTaskImplSP() const { return m_task; }
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    // The additional bases are handed the object's QObject side through this call, which needs no
    // cast because QmlObject is a base of the class.
    QObject *qobject() override { return this; }

    QUrl url() const override;
    void setUrl(const QUrl &url);
    QString networkName() const;
    void setNetworkName(const QString &name);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRouteTaskInfo *routeTaskInfo() const;
    QmlTransportationNetworkDataset *transportationNetworkDataset() const;
    void setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset);
    QmlEnums::TaskStatus createDefaultParametersStatus() const
    {
        // The enum value serves as the key, so the status asked for here must use the same
        // Operation value as the code that starts and completes the operation.
        return m_operations.status(DefaultParameters);
    }
    QmlRouteParameters *createDefaultParametersResult() const;
    QmlEnums::TaskStatus createParametersStatus() const { return m_operations.status(Parameters); }
    QmlRouteParameters *createParametersResult() const;
    QmlEnums::TaskStatus createParametersWithPortalItemStatus() const
    {
        return m_operations.status(PortalParameters);
    }
    QmlRouteParameters *createParametersWithPortalItemResult() const;
    QmlEnums::TaskStatus solveRouteStatus() const { return m_operations.status(Solve); }
    QmlRouteResult *solveRouteResult() const;
    QmlError *loadError() const;
    QmlEnums::LoadStatus loadStatus() const override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE QString createDefaultParameters();
    Q_REVISION(1) Q_INVOKABLE QString createParameters(QmlFeatureCollection *featureCollection);
    Q_REVISION(3) Q_INVOKABLE QString createParametersWithPortalItem(QmlPortalItem *portalItem);
    Q_INVOKABLE QString solveRoute(QmlRouteParameters *routeParameters);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

    void emitLoadablePropertiesChanged() override;

signals:
    void urlChanged();
    void networkNameChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void routeTaskInfoChanged();
    void solveRouteStatusChanged();
    void createDefaultParametersStatusChanged();
    // The revision matches the REVISION of the properties this signal notifies; a change to one
    // has to be made to the other, or QML could see the property without its signal.
    Q_REVISION(1) void createParametersStatusChanged();
    void transportationNetworkDatasetChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(3) void createParametersWithPortalItemStatusChanged();

private:
    // Unscoped, so the values convert to int for emitStatus and for array indexes: Solve is 0,
    // DefaultParameters 1, Parameters 2 and PortalParameters 3. OperationCount must stay last,
    // where it equals the number of operations, now 4.
    enum Operation { Solve, DefaultParameters, Parameters, PortalParameters, OperationCount };

    void connectTask();
    // One emission per operation is enough, since the status and the result of that operation name
    // the same notify signal.
    void emitStatus(int operation);
    // Static because QQmlListProperty stores plain function pointers; the task has to be reached
    // through the list's object field.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::RouteTaskImpl> m_task;
    // Declared after m_task, so it is built after the core task and destroyed before this object
    // lets go of it. Keep that order when adding members.
    QmlNetworkOperations m_operations;
    std::shared_ptr<QGVImpl::CredentialImpl> m_credential;
    // Sized so that an Operation value can be the index: PortalParameters is 3, which gives 3 + 1
    // = 4 slots. Slots 1 to 3 match the operations that yield parameters; index 0 is Solve, whose
    // result has another type and its own member. An operation added after PortalParameters would
    // not enlarge the array by itself.
    std::shared_ptr<QGVImpl::RouteParametersImpl> m_parameters[PortalParameters + 1];
    std::shared_ptr<QGVImpl::RouteResultImpl> m_result;
    bool m_localFile = false;
};
