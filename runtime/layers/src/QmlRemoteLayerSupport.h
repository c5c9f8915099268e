#pragma once

#include <QMetaObject>
#include <QUrl>

#include <functional>

namespace QGVImpl {
class RemoteResourceImpl;
} // namespace QGVImpl

class QObject;
class QmlCredential;
class QmlRequestConfiguration;
class QmlTerrikItem;

// The url, item, credential and request configuration shapes every service-backed layer shares.
namespace QmlRemoteLayerSupport {
QUrl url(const QGVImpl::RemoteResourceImpl *resource);
// False when there is no resource or the url is the same.
bool setUrl(QGVImpl::RemoteResourceImpl *resource, const QUrl &url);
// Kept for the wrappers outside this folder; see QmlRemoteResource::credentialOf.
QmlCredential *credential(const QGVImpl::RemoteResourceImpl *resource);
void setCredential(QGVImpl::RemoteResourceImpl *resource, QmlCredential *credential);
QmlRequestConfiguration *requestConfiguration(const QGVImpl::RemoteResourceImpl *resource);
void setRequestConfiguration(QGVImpl::RemoteResourceImpl *resource, QmlRequestConfiguration *configuration);
// Runs apply now and again whenever the item gets a new core object, so the layer always loads the
// item's current one; connection holds the earlier item's link, which is dropped.
void followItem(QMetaObject::Connection &connection, QObject *layer, QmlTerrikItem *item,
    const std::function<void()> &apply);
} // namespace QmlRemoteLayerSupport
