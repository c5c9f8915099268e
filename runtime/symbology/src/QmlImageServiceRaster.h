/*
 * Exposes an image service raster to QML through two bases, one for its raster side and one for
 * its remote resource side. The class declares no data member of its own; the rt methods hand out
 * the core object, either under its own type or as a remote resource. Writable properties pair a
 * setter with a change signal, while the service information can only be read and watched. Objects
 * nested in the QML element go through the default list property.
 */
#pragma once

#include "QmlRaster.h"
#include "QmlRemoteResource.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class ImageServiceRasterImpl;
class RemoteResourceImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRenderingRule;
class QmlRequestConfiguration;
class QmlTerrikImageServiceInfo;

// A raster an image service serves ("ImageServiceRaster", from 100.1). URL and credential are fixed once
// it loads or is loading; the rendering rule and request configuration may change at any time.
class QmlImageServiceRaster : public QmlRaster, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(
        QmlRenderingRule *renderingRule READ renderingRule WRITE setRenderingRule NOTIFY renderingRuleChanged)
    Q_PROPERTY(QmlTerrikImageServiceInfo *serviceInfo READ serviceInfo NOTIFY serviceInfoChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlImageServiceRaster(QObject *parent = nullptr);
    // Wraps a core raster that already exists. The parent has no default here, so the caller must
    // state one, even if it is null.
    QmlImageServiceRaster(const std::shared_ptr<QGVImpl::ImageServiceRasterImpl> &impl, QObject *parent);
    ~QmlImageServiceRaster() override;

    void emitLoadablePropertiesChanged() override;
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    // Even the const form leads to a mutable core object, so a const wrapper does not keep the
    // core from being changed.
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;
    void setCredential(QmlCredential *credential) override;

    QGVImpl::ImageServiceRasterImpl *rtImageServiceRasterImpl() const;
    std::shared_ptr<QGVImpl::ImageServiceRasterImpl> rtImageServiceRasterImplSP() const;

    void setUrl(const QUrl &url);
    QmlRenderingRule *renderingRule() const;
    void setRenderingRule(QmlRenderingRule *rule);
    QmlTerrikImageServiceInfo *serviceInfo() const;

    QQmlListProperty<QObject> objects();
    // Static because a QML list property calls plain function pointers; the raster has to be
    // reached through the list argument.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void renderingRuleChanged();
    void serviceInfoChanged();
    void requestConfigurationChanged();
};
