/*
 * Declares the object through which QML loads a WMTS and watches the load through properties with
 * change signals. Its state is reached through one shared implementation object, and the three
 * base classes supply the common object, loading and remote resource interfaces. The usual path is
 * to set url, call load, wait until loadStatus says loaded or failed, and then read serviceInfo or
 * loadError.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough, since a shared_ptr may be declared over an incomplete type.
class WmtsServiceImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlError;
class QmlRequestConfiguration;
class QmlWmtsServiceInfo;

// An OGC WMTS read from its capabilities ("WmtsService"). url and credential are fixed while it loads or is
// loaded; the request configuration stays writable.
class QmlWmtsService : public QmlObject, public QmlLoadable, public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QmlWmtsServiceInfo *serviceInfo READ serviceInfo NOTIFY serviceInfoChanged)

public:
    Q_INVOKABLE explicit QmlWmtsService(QObject *parent = nullptr);
    // Takes an implementation that already exists. It isn't invokable, so script creates services
    // through the constructor above.
    QmlWmtsService(const std::shared_ptr<QGVImpl::WmtsServiceImpl> &impl, QObject *parent);
    ~QmlWmtsService() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;
    void setCredential(QmlCredential *credential) override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // Shares ownership, so the implementation can outlive this wrapper.
    std::shared_ptr<QGVImpl::WmtsServiceImpl> rtWmtsServiceImplSP() const { return m_impl; }

    // Setting an equal url before loading still emits urlChanged, so the signal is no proof of a
    // new value.
    void setUrl(const QUrl &url);
    QmlError *loadError() const;
    // The tests hold the result in a unique_ptr and delete it, so it must not be a cached member.
    QmlWmtsServiceInfo *serviceInfo() const;

signals:
    void urlChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void requestConfigurationChanged();
    void serviceInfoChanged();

private:
    std::shared_ptr<QGVImpl::WmtsServiceImpl> m_impl;
};
