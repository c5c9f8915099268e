/*
 * Gives QML a handle on a core closest facility task, which it holds by shared pointer. Loading,
 * cancelling and remote resource access are reached through the interface bases, so generic code
 * can drive the task without knowing its type. Solving and making default parameters are tracked
 * side by side in one operations object, from which each status is read; the core result of each
 * is kept in a member of its own. A caller starts an operation, keeps the string it returns, and
 * reads the result once the status signal reports the end.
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

#include <memory>

namespace QGVImpl {
// Declarations are enough for the shared pointers below, so code that includes this header doesn't
// pull in the core classes.
class ClosestFacilityParametersImpl;
class ClosestFacilityResultImpl;
class ClosestFacilityTaskImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlClosestFacilityParameters;
class QmlClosestFacilityResult;
class QmlClosestFacilityTaskInfo;
class QmlTransportationNetworkDataset;

// The closest facilities of incidents over a network ("ClosestFacilityTask"): a file URL of a network
// database, or a transportation network dataset, with the network's name. Solve and default parameters each
// have their status and run once at a time; a failure the core reports before its empty completion ends the
// operation Errored, an empty result without one Completed. The source and credential are fixed once loading
// starts.
class QmlClosestFacilityTask : public QmlObject,
                               public QmlLoadable,
                               public QmlCancelable,
                               public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlClosestFacilityTaskInfo *closestFacilityTaskInfo READ closestFacilityTaskInfo NOTIFY
            closestFacilityTaskInfoChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString networkName READ networkName WRITE setNetworkName NOTIFY networkNameChanged REVISION 2)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTransportationNetworkDataset *transportationNetworkDataset READ transportationNetworkDataset
            WRITE setTransportationNetworkDataset NOTIFY transportationNetworkDatasetChanged REVISION 2)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultParametersStatus READ createDefaultParametersStatus NOTIFY
            createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlClosestFacilityParameters *createDefaultParametersResult READ createDefaultParametersResult
            NOTIFY createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus solveClosestFacilityStatus READ solveClosestFacilityStatus NOTIFY
            solveClosestFacilityStatusChanged)
    Q_PROPERTY(QmlClosestFacilityResult *solveClosestFacilityResult READ solveClosestFacilityResult NOTIFY
            solveClosestFacilityStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // The default argument lets the QML engine create the object for an element declared in a
    // document; Q_INVOKABLE opens the same constructor to the meta-object system.
    Q_INVOKABLE explicit QmlClosestFacilityTask(QObject *parent = nullptr);
    // Wraps a core task that exists already and shares its ownership with the other holders. The
    // parent has no default here, so the caller has to decide it.
    QmlClosestFacilityTask(const std::shared_ptr<QGVImpl::ClosestFacilityTaskImpl> &impl, QObject *parent);
    ~QmlClosestFacilityTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The pointer is borrowed and stays valid only while somebody holds the task. Code that may
    // outlive this wrapper, such as a callback, needs the shared form below.
    QGVImpl::ClosestFacilityTaskImpl *rtClosestFacilityTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::ClosestFacilityTaskImpl> rtClosestFacilityTaskImplSP() const { return m_task; }
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // Raw and shared access, each in a const and a non-const form. The const shared form still
    // hands out a modifiable object, so a const wrapper doesn't make the core task read-only.
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    void emitLoadablePropertiesChanged() override;
    // Qt allows a class just one QObject base, so code that holds this object as one of its
    // interfaces comes back to the QObject side through here.
    QObject *qobject() override { return this; }
    QmlCredential *credential() const override;
    QmlEnums::LoadStatus loadStatus() const override;
    QUrl url() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;

    QmlClosestFacilityTaskInfo *closestFacilityTaskInfo() const;
    void setUrl(const QUrl &url);
    QString networkName() const;
    void setNetworkName(const QString &name);
    QmlTransportationNetworkDataset *transportationNetworkDataset() const;
    void setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset);
    // Nothing is cached in the wrapper: the enumerator picks the operation and the tracker answers
    // with its present status.
    QmlEnums::TaskStatus createDefaultParametersStatus() const
    {
        return m_operations.status(DefaultParameters);
    }
    QmlClosestFacilityParameters *createDefaultParametersResult() const;
    QmlEnums::TaskStatus solveClosestFacilityStatus() const { return m_operations.status(Solve); }
    QmlClosestFacilityResult *solveClosestFacilityResult() const;
    QmlError *loadError() const;
    // Named as the default property above, so elements written inside the task in QML arrive in
    // this list.
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE QString createDefaultParameters();
    Q_INVOKABLE QString solveClosestFacility(QmlClosestFacilityParameters *closestFacilityParameters);
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

signals:
    void urlChanged();
    // Carries the same revision as its property. A QML document importing a registration below
    // that revision sees neither, so a member of the same name in that document doesn't clash.
    Q_REVISION(2) void networkNameChanged();
    Q_REVISION(2) void transportationNetworkDatasetChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    // Notifies the status and the result property together. The result therefore has to be in
    // place before this is emitted, or a binding would read the old one.
    void createDefaultParametersStatusChanged();
    void closestFacilityTaskInfoChanged();
    void requestConfigurationChanged();
    void solveClosestFacilityStatusChanged();

private:
    // Unscoped on purpose of use: Solve converts to 0 and DefaultParameters to 1, the plain number
    // that emitStatus takes.
    enum Operation { Solve, DefaultParameters };

    void connectTask();
    void emitStatus(int operation);
    // Static because QQmlListProperty stores plain function pointers; the task it belongs to has
    // to be found through the list argument.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::ClosestFacilityTaskImpl> m_task;
    QmlNetworkOperations m_operations;
    // Held as core objects, so both results stay alive here whatever happens to a wrapper given to
    // QML.
    std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> m_parameters;
    std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> m_result;
    bool m_localFile = false;
};
