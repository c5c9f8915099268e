/*
 * Lets QML run service area analysis through an implementation object held by shared pointer.
 * There are two operations, building default parameters and solving; each has its own entry in
 * m_operations for the status and its own member for the outcome. A caller starts an operation,
 * waits for its status signal and then reads the result property, which has no signal of its own.
 * Loading runs beside this with a separate status and error.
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
// Incomplete types are enough for the shared pointers below, which keeps the implementation
// headers out of everything that includes this one; code that looks inside these classes has to
// live in a source file.
class ServiceAreaParametersImpl;
class ServiceAreaResultImpl;
class ServiceAreaTaskImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlServiceAreaParameters;
class QmlServiceAreaResult;
class QmlServiceAreaTaskInfo;
class QmlTransportationNetworkDataset;

// The areas reached from facilities over a network ("ServiceAreaTask"), on the terms of the closest facility
// task.
class QmlServiceAreaTask : public QmlObject,
                           public QmlLoadable,
                           public QmlCancelable,
                           public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlServiceAreaTaskInfo *serviceAreaTaskInfo READ serviceAreaTaskInfo NOTIFY
            serviceAreaTaskInfoChanged)
    Q_PROPERTY(QString networkName READ networkName WRITE setNetworkName NOTIFY networkNameChanged REVISION 2)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTransportationNetworkDataset *transportationNetworkDataset READ transportationNetworkDataset
            WRITE setTransportationNetworkDataset NOTIFY transportationNetworkDatasetChanged REVISION 2)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultParametersStatus READ createDefaultParametersStatus NOTIFY
            createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlServiceAreaParameters *createDefaultParametersResult READ createDefaultParametersResult
            NOTIFY createDefaultParametersStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus solveServiceAreaStatus READ solveServiceAreaStatus NOTIFY
            solveServiceAreaStatusChanged)
    Q_PROPERTY(QmlServiceAreaResult *solveServiceAreaResult READ solveServiceAreaResult NOTIFY
            solveServiceAreaStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE lets the meta-object system create the task, while the constructor below is for
    // C++ code that already holds an implementation.
    Q_INVOKABLE explicit QmlServiceAreaTask(QObject *parent = nullptr);
    QmlServiceAreaTask(const std::shared_ptr<QGVImpl::ServiceAreaTaskImpl> &impl, QObject *parent);
    ~QmlServiceAreaTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceAreaTaskImpl *rtServiceAreaTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::ServiceAreaTaskImpl> rtServiceAreaTaskImplSP() const { return m_task; }
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // The same resource is asked for in four forms, raw or shared and const or not, so a change in
    // what stands for it must be made in all four.
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    void emitLoadablePropertiesChanged() override;
    // The interface bases are not QObjects, so code that holds only one of them gets back to the
    // object, for example to use its signals, through this.
    QObject *qobject() override { return this; }
    QmlCredential *credential() const override;
    QmlEnums::LoadStatus loadStatus() const override;
    QUrl url() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;

    QmlServiceAreaTaskInfo *serviceAreaTaskInfo() const;
    void setUrl(const QUrl &url);
    QString networkName() const;
    void setNetworkName(const QString &name);
    QmlTransportationNetworkDataset *transportationNetworkDataset() const;
    void setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset);
    QmlEnums::TaskStatus createDefaultParametersStatus() const
    {
        return m_operations.status(DefaultParameters);
    }
    // Announced by the status signal, so m_parameters must be filled before that signal goes out,
    // or bindings read the former outcome.
    QmlServiceAreaParameters *createDefaultParametersResult() const;
    QmlEnums::TaskStatus solveServiceAreaStatus() const { return m_operations.status(Solve); }
    QmlServiceAreaResult *solveServiceAreaResult() const;
    QmlError *loadError() const;
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE QString createDefaultParameters();
    Q_INVOKABLE QString solveServiceArea(QmlServiceAreaParameters *serviceAreaParameters);
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

signals:
    void serviceAreaTaskInfoChanged();
    void urlChanged();
    // The revision matches the one on the property; QML that imports a lower revision sees
    // neither.
    Q_REVISION(2) void networkNameChanged();
    Q_REVISION(2) void transportationNetworkDatasetChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void createDefaultParametersStatusChanged();
    void requestConfigurationChanged();
    void solveServiceAreaStatusChanged();

private:
    // Unscoped, so the enumerators turn into plain ints, Solve 0 and DefaultParameters 1, which is
    // the form emitStatus() takes.
    enum Operation { Solve, DefaultParameters };

    void connectTask();
    void emitStatus(int operation);
    // Static because QQmlListProperty calls plain function pointers; the task is reached through
    // the list's object.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::ServiceAreaTaskImpl> m_task;
    QmlNetworkOperations m_operations;
    // Both outcomes are kept as implementation objects, not as the QML types the getters return.
    std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> m_parameters;
    std::shared_ptr<QGVImpl::ServiceAreaResultImpl> m_result;
    bool m_localFile = false;
};
