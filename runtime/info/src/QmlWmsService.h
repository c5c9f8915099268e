/*
 * Declares the WMS service object that QML configures and loads. QmlObject comes first among the
 * bases because moc requires the QObject branch there; the other two give shared helpers one
 * interface for loading and for remote resources. State lives in the impl, so wrappers that share
 * an impl read the same values, but a setter emits only on the wrapper it is called on.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
// Kept incomplete here; converting it to a base pointer needs the full definition, so the
// rtRemoteResourceImpl overloads are defined in the .cpp.
class WmsServiceImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlError;
class QmlRequestConfiguration;
class QmlWmsServiceInfo;

// An OGC WMS read from its capabilities ("WmsService"). url and credential are fixed while it loads or is
// loaded; the request configuration and the custom parameters stay writable.
class QmlWmsService : public QmlObject, public QmlLoadable, public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QmlWmsServiceInfo *serviceInfo READ serviceInfo NOTIFY serviceInfoChanged)
    Q_PROPERTY(QmlEnums::WmsVersion version READ version NOTIFY versionChanged)
    // Texts added to every request of the service; values are written as their texts.
    Q_PROPERTY(QVariantMap customParameters READ customParameters WRITE setCustomParameters NOTIFY
            customParametersChanged REVISION 3)

public:
    // The default parent makes the type default-constructible, as QML needs to create it as an
    // element.
    Q_INVOKABLE explicit QmlWmsService(QObject *parent = nullptr);
    // Wraps an existing service instead of making one. The impl is shared and may be null.
    QmlWmsService(const std::shared_ptr<QGVImpl::WmsServiceImpl> &impl, QObject *parent);
    ~QmlWmsService() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    // The const and non-const overloads return the same object, and the const shared pointer
    // version also gives mutable access to it.
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    // Public as part of the loading interface, so that code outside the class can announce the
    // properties that depend on loading.
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;
    // Takes a share of the credential's impl rather than the QML object, which the caller keeps.
    void setCredential(QmlCredential *credential) override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // Typed access for C++ code that needs the WMS service itself and not just its remote resource
    // base.
    std::shared_ptr<QGVImpl::WmsServiceImpl> rtWmsServiceImplSP() const { return m_impl; }

    void setUrl(const QUrl &url);
    QmlError *loadError() const;
    // Null when there is no impl. Otherwise it wraps the impl's current info, so read it again
    // after serviceInfoChanged rather than keeping an earlier result.
    QmlWmsServiceInfo *serviceInfo() const;
    QmlEnums::WmsVersion version() const;
    QVariantMap customParameters() const;
    void setCustomParameters(const QVariantMap &parameters);

signals:
    void urlChanged();
    void credentialChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void requestConfigurationChanged();
    void serviceInfoChanged();
    void versionChanged();
    // Carries the same revision as its property, so QML code importing an earlier revision sees
    // neither.
    Q_REVISION(3) void customParametersChanged();

private:
    // Set at construction and not replaced afterwards, so signal connections made there stay tied
    // to the right impl.
    std::shared_ptr<QGVImpl::WmsServiceImpl> m_impl;
};
