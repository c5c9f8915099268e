/*
 * Declares a WMS layer that QML can configure by properties or by objects nested in its body,
 * which the default property collects. The wrapper is an image adjustment layer, a remote resource
 * and a time-aware object at once, and its accessors hand out the same core object under each of
 * those roles. The time properties, accessors and signals come from macros, whose revision
 * argument matches the one on customParameters.
 */
#pragma once

#include "QmlImageAdjustmentLayer.h"
#include "QmlRemoteResource.h"
#include "QmlTimeAware.h"

#include <QVariantMap>

namespace QGVImpl {
// Forward declarations are enough here, because the header uses these types through pointers and
// shared pointers.
class TimeAwareImpl;
class WmsLayerImpl;
class WmsLayerInfoImpl;
class WmsSublayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlWmsLayerInfo;
class QmlWmsSublayer;

// Layers of an OGC Web Map Service shown as one layer ("WmsLayer"), chosen by name or by layer info.
class QmlWmsLayer : public QmlImageAdjustmentLayer, public QmlRemoteResource, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlEnums::MapServiceImageFormat preferredImageFormat READ preferredImageFormat WRITE
            setPreferredImageFormat NOTIFY preferredImageFormatChanged)
    Q_PROPERTY(QStringList layerNames READ layerNames WRITE setlayerNames NOTIFY layerNamesChanged)
    Q_PROPERTY(QQmlListProperty<QmlWmsLayerInfo> layerInfos READ layerInfos NOTIFY layerInfosChanged)
    Q_PROPERTY(QQmlListProperty<QmlWmsSublayer> sublayers READ sublayers NOTIFY sublayersChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(QmlEnums::WmsVersion version READ version NOTIFY versionChanged)
    Q_PROPERTY(QVariantMap customParameters READ customParameters WRITE setCustomParameters NOTIFY
            customParametersChanged REVISION 3)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    // Milliseconds; the low 32 bits of the core's count.
    Q_PROPERTY(
        quint32 refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY refreshIntervalChanged)
    QML_TIME_AWARE_PROPERTIES(3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlWmsLayer(QObject *parent = nullptr);
    // Takes the general layer type, but the impl must be a WmsLayerImpl.
    QmlWmsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlWmsLayer() override;

    QGVImpl::WmsLayerImpl *rtWmsLayerImpl();
    const QGVImpl::WmsLayerImpl *rtWmsLayerImpl() const;
    std::shared_ptr<QGVImpl::WmsLayerImpl> rtWmsLayerImplSP();
    std::shared_ptr<QGVImpl::WmsLayerImpl> rtWmsLayerImplSP() const;
    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // Adds the WMS and time properties to those the base layer announces.
    void emitLoadablePropertiesChanged() override;

    // Accepted before loading; afterwards the call changes nothing and emits nothing.
    void setUrl(const QUrl &url);
    QmlEnums::MapServiceImageFormat preferredImageFormat() const;
    void setPreferredImageFormat(QmlEnums::MapServiceImageFormat format);
    QStringList layerNames() const;
    // The lower-case l is part of the name used by the WRITE entry above, so the two have to be
    // renamed together.
    void setlayerNames(const QStringList &names);
    // Not const, as reading may fill m_layerInfos; sublayers() does the same with its own list.
    QQmlListProperty<QmlWmsLayerInfo> layerInfos();
    QQmlListProperty<QmlWmsSublayer> sublayers();
    void setItem(QmlTerrikItem *item);
    QmlEnums::WmsVersion version() const;
    QVariantMap customParameters() const;
    void setCustomParameters(const QVariantMap &parameters);
    quint32 refreshInterval() const;
    void setRefreshInterval(quint32 interval);
    QML_TIME_AWARE_ACCESSORS

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    // These callbacks are static because QQmlListProperty takes plain function pointers; each
    // recovers the layer from the list's object.
    static void listAppend(QQmlListProperty<QmlWmsLayerInfo> *list, QmlWmsLayerInfo *info);
    static void listClear(QQmlListProperty<QmlWmsLayerInfo> *list);

signals:
    void urlChanged();
    void preferredImageFormatChanged();
    void layerNamesChanged();
    void layerInfosChanged();
    void sublayersChanged();
    void versionChanged();
    // Carries the same revision as its property, so that QML gets both or neither.
    Q_REVISION(3) void customParametersChanged();
    void credentialChanged();
    void requestConfigurationChanged();
    void refreshIntervalChanged();
    QML_TIME_AWARE_SIGNALS(3)

private:
    // Storage behind the sublayers property. It holds core objects, not wrappers, and wrappers are
    // looked up or made on access.
    QList<std::shared_ptr<QGVImpl::WmsSublayerImpl>> m_sublayers;
    // The element type must match what QmlWmsLayerInfo's list functions expect, since they receive
    // this list as an untyped pointer.
    QList<std::shared_ptr<QGVImpl::WmsLayerInfoImpl>> m_layerInfos;
    // Handed to followItem on each accepted setItem call, so it has to outlast the call.
    QMetaObject::Connection m_itemConnection;
};
