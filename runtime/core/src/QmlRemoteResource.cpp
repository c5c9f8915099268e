/*
 * Gives wrappers of remote resources their common child handling and credential lookup. Declared
 * children reach the matching setter by their type, and a core credential finds its wrapper again
 * through the outer object recorded on it.
 */
#include "QmlRemoteResource.h"

#include "CredentialImpl.h"
#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlObject.h"
#include "QmlRequestConfiguration.h"
#include "RemoteResourceImpl.h"

QmlRemoteResource::~QmlRemoteResource() = default;

void QmlRemoteResource::appendChild(
    QQmlListProperty<QObject> *list, QObject *child, QmlRemoteResource *resource)
{
    if (!resource || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        resource->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        resource->setRequestConfiguration(configuration);
    // Reached by every non-null child, including one that was just set as credential or
    // configuration.
    QmlObject::objectAppend(list, child);
}

QmlCredential *QmlRemoteResource::credentialWrapper(
    const std::shared_ptr<QGVImpl::CredentialImpl> &credential)
{
    if (!credential)
        return nullptr;
    if (auto *existing = qobject_cast<QmlCredential *>(QmlObject::liveOuter(credential)))
        return existing;
    auto *wrapper = new QmlCredential(credential, nullptr);
    // Recorded so that the next read finds this wrapper through liveOuter() and makes no second
    // one.
    credential->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

QmlCredential *QmlRemoteResource::credentialOf(const QGVImpl::RemoteResourceImpl *resource)
{
    return resource ? credentialWrapper(resource->credential()) : nullptr;
}
