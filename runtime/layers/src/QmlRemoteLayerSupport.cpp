/*
 * Reads and writes the remote settings of a core resource for the layer wrappers, and keeps a
 * layer in step with the core object of its item. The setters do nothing without a resource and
 * emit no signal, so the calling layer has to announce the change.
 */
#include "QmlRemoteLayerSupport.h"

#include "CredentialImpl.h"
#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteResource.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "RemoteResourceImpl.h"
#include "RequestConfigurationImpl.h"

QUrl QmlRemoteLayerSupport::url(const QGVImpl::RemoteResourceImpl *resource)
{
    return resource ? resource->url() : QUrl();
}

bool QmlRemoteLayerSupport::setUrl(QGVImpl::RemoteResourceImpl *resource, const QUrl &url)
{
    if (!resource || resource->url() == url)
        return false;
    resource->setUrl(url);
    return true;
}

QmlCredential *QmlRemoteLayerSupport::credential(const QGVImpl::RemoteResourceImpl *resource)
{
    return QmlRemoteResource::credentialOf(resource);
}

void QmlRemoteLayerSupport::setCredential(QGVImpl::RemoteResourceImpl *resource, QmlCredential *credential)
{
    // A null credential is a valid argument and reaches the resource as a null core pointer.
    if (resource)
        resource->setCredential(credential ? credential->rtCredentialImplSP() : nullptr);
}

QmlRequestConfiguration *QmlRemoteLayerSupport::requestConfiguration(
    const QGVImpl::RemoteResourceImpl *resource)
{
    if (!resource || !resource->requestConfiguration())
        return nullptr;
    // The wrapper has no parent and is handed to the script engine, so each read gives a different
    // pointer and C++ callers should not store it.
    return javaScriptOwned(new QmlRequestConfiguration(resource->requestConfiguration(), nullptr));
}

void QmlRemoteLayerSupport::setRequestConfiguration(
    QGVImpl::RemoteResourceImpl *resource, QmlRequestConfiguration *configuration)
{
    if (resource)
        resource->setRequestConfiguration(
            configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
}

void QmlRemoteLayerSupport::followItem(QMetaObject::Connection &connection, QObject *layer,
    QmlTerrikItem *item, const std::function<void()> &apply)
{
    // The old link goes first; otherwise a replaced item would still run apply for this layer.
    // With the layer as context, the new link also ends when the layer is destroyed, so apply may
    // capture the layer.
    QObject::disconnect(connection);
    connection = QObject::connect(item, &QmlObject::objectChanged, layer, apply);
    apply();
}
