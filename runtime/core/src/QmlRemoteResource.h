#pragma once

#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class CredentialImpl;
class RemoteResourceImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;

// Mixin of wrappers reached by URL. The combining QML class declares url, credential and
// requestConfiguration, each with its change signal.
class QmlRemoteResource
{
public:
    virtual ~QmlRemoteResource();

    virtual const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const = 0;
    virtual QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() = 0;
    virtual std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const = 0;
    virtual QUrl url() const = 0;
    virtual QmlCredential *credential() const = 0;
    virtual void setCredential(QmlCredential *credential) = 0;
    virtual QmlRequestConfiguration *requestConfiguration() const = 0;
    virtual void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) = 0;

    // A child declared in the resource's QML: a credential or request configuration is also set on it.
    static void appendChild(QQmlListProperty<QObject> *list, QObject *child, QmlRemoteResource *resource);
    // The one wrapper of a core credential, so QML sees the same object on every read: the one it has, else a
    // new one owned by JavaScript; null for none.
    static QmlCredential *credentialWrapper(const std::shared_ptr<QGVImpl::CredentialImpl> &credential);
    // The wrapper of the resource's credential; null without a resource or credential.
    static QmlCredential *credentialOf(const QGVImpl::RemoteResourceImpl *resource);
};
