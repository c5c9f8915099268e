#pragma once

#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRemoteResource.h"
#include "TerrikRuntimeLogging.h"

#include <QString>
#include <QUrl>

#include <memory>

// What the wrappers of tasks that load and are reached by URL share, over their core task (Core, a
// LoadableImpl and RemoteResourceImpl): the core accessors, load status, url, credential and request
// configuration. Wrapper, the QML class, declares the properties, their change signals and the load
// invokables, and gives its core task through remoteTask().
template<typename Wrapper, typename Core>
class QmlRemoteTask : public QmlLoadable, public QmlRemoteResource
{
public:
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override { return remoteTask().get(); }
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override { return remoteTask().get(); }
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override { return remoteTask(); }
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override
    {
        return remoteTask();
    }

    QmlEnums::LoadStatus loadStatus() const override
    {
        return static_cast<QmlEnums::LoadStatus>(remoteTask()->loadStatus());
    }
    QUrl url() const override { return remoteTask()->url(); }
    QmlCredential *credential() const override { return QmlRemoteResource::credentialOf(remoteTask().get()); }
    // None is ignored; one given once the task is loaded or loading is refused with the task's error.
    void setCredential(QmlCredential *credential) override
    {
        if (!credential)
            return;
        auto *wrapper = static_cast<Wrapper *>(this);
        if (isLoadedOrLoading()) {
            const QString type = QString::fromLatin1(Wrapper::staticMetaObject.className()).mid(3);
            const QByteArray function
                = QStringLiteral("virtual void Qml%1::setCredential(QmlCredential*)").arg(type).toLatin1();
            wrapper->setRefusal(QML_TASK(), function.constData(),
                QStringLiteral("Cannot set credential on %1 after it's loaded").arg(type));
            return;
        }
        QmlRemoteLayerSupport::setCredential(remoteTask().get(), credential);
        emit wrapper->credentialChanged();
    }
    QmlRequestConfiguration *requestConfiguration() const override
    {
        return QmlRemoteLayerSupport::requestConfiguration(remoteTask().get());
    }
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override
    {
        QmlRemoteLayerSupport::setRequestConfiguration(remoteTask().get(), requestConfiguration);
        emit static_cast<Wrapper *>(this)->requestConfigurationChanged();
    }

protected:
    virtual std::shared_ptr<Core> remoteTask() const = 0;
};
