#include "QmlRemoteResource.h"

#include "QmlCredential.h"
#include "QmlObject.h"
#include "QmlRequestConfiguration.h"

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
    QmlObject::objectAppend(list, child);
}
