#include "QmlWmtsLayer.h"

#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlWmtsLayerInfo.h"
#include "QmlWmtsTileMatrixSet.h"
#include "WmtsLayerImpl.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

QmlWmtsLayer::QmlWmtsLayer(QObject *parent)
    : QmlWmtsLayer(std::make_shared<QGVImpl::WmtsLayerImpl>(), parent)
{ }

QmlWmtsLayer::QmlWmtsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageTiledLayer(impl, parent)
{ }

QmlWmtsLayer::~QmlWmtsLayer() = default;

QGVImpl::WmtsLayerImpl *QmlWmtsLayer::rtWmtsLayerImpl()
{
    return static_cast<QGVImpl::WmtsLayerImpl *>(rtLayerImpl());
}

const QGVImpl::WmtsLayerImpl *QmlWmtsLayer::rtWmtsLayerImpl() const
{
    return static_cast<const QGVImpl::WmtsLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::WmtsLayerImpl> QmlWmtsLayer::rtWmtsLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::WmtsLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::WmtsLayerImpl> QmlWmtsLayer::rtWmtsLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::WmtsLayerImpl>(rtLayerImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlWmtsLayer::rtRemoteResourceImpl() const
{
    return rtWmtsLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlWmtsLayer::rtRemoteResourceImpl()
{
    return rtWmtsLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmtsLayer::rtRemoteResourceImplSP()
{
    return rtWmtsLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmtsLayer::rtRemoteResourceImplSP() const
{
    return rtWmtsLayerImplSP();
}

QUrl QmlWmtsLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlWmtsLayer::setUrl(const QUrl &url)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on WmtsLayer after it's loaded")))
        return;
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

QmlCredential *QmlWmtsLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlWmtsLayer::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("virtual void QmlWmtsLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on WmtsLayer after it's loaded")))
        return;
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlWmtsLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlWmtsLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlWmtsLayer::emitLoadablePropertiesChanged()
{
    QmlImageTiledLayer::emitLoadablePropertiesChanged();
    emit urlChanged();
    emit wmtsLayerIdChanged();
    emit tileMatrixSetIdChanged();
    emit preferredImageFormatChanged();
    emit layerInfoChanged();
    emit tileMatrixSetChanged();
}

QString QmlWmtsLayer::wmtsLayerId() const
{
    const auto *impl = rtWmtsLayerImpl();
    return impl ? impl->wmtsLayerId() : QString();
}

void QmlWmtsLayer::setWmtsLayerId(const QString &id)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setWmtsLayerId(const QString&)",
            QStringLiteral("Cannot set wmtsLayerId on WmtsLayer after it's loaded")))
        return;
    auto *impl = rtWmtsLayerImpl();
    if (!impl || impl->wmtsLayerId() == id)
        return;
    impl->setWmtsLayerId(id);
    emit wmtsLayerIdChanged();
}

QString QmlWmtsLayer::tileMatrixSetId() const
{
    const auto *impl = rtWmtsLayerImpl();
    return impl ? impl->tileMatrixSetId() : QString();
}

void QmlWmtsLayer::setTileMatrixSetId(const QString &id)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setTileMatrixSetId(const QString&)",
            QStringLiteral("Cannot set tileMatrixSetId on WmtsLayer after it's loaded")))
        return;
    auto *impl = rtWmtsLayerImpl();
    if (!impl || impl->tileMatrixSetId() == id)
        return;
    impl->setTileMatrixSetId(id);
    emit tileMatrixSetIdChanged();
}

QmlEnums::TileImageFormat QmlWmtsLayer::preferredImageFormat() const
{
    const auto *impl = rtWmtsLayerImpl();
    return impl ? static_cast<QmlEnums::TileImageFormat>(impl->preferredImageFormat())
                : QmlEnums::TileImageFormat::TileImageFormatUnknown;
}

void QmlWmtsLayer::setPreferredImageFormat(QmlEnums::TileImageFormat format)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setPreferredImageFormat(QmlEnums::TileImageFormat)",
            QStringLiteral("Cannot set preferredImageFormat on WmtsLayer after it's loaded")))
        return;
    auto *impl = rtWmtsLayerImpl();
    if (!impl || preferredImageFormat() == format)
        return;
    impl->setPreferredImageFormat(static_cast<Qelvo::TerrikRuntime::TileImageFormat>(format));
    emit preferredImageFormatChanged();
}

QmlWmtsLayerInfo *QmlWmtsLayer::layerInfo() const
{
    const auto *impl = rtWmtsLayerImpl();
    const auto info = impl ? impl->layerInfo() : nullptr;
    return info ? javaScriptOwned(new QmlWmtsLayerInfo(info, nullptr)) : nullptr;
}

void QmlWmtsLayer::setLayerInfo(QmlWmtsLayerInfo *info)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setLayerInfo(QmlWmtsLayerInfo*)",
            QStringLiteral("Cannot set layerInfo on WmtsLayer after it's loaded")))
        return;
    if (auto *impl = rtWmtsLayerImpl())
        impl->setLayerInfo(info ? info->rtWmtsLayerInfoImplSP() : nullptr);
    emit layerInfoChanged();
}

QmlWmtsTileMatrixSet *QmlWmtsLayer::tileMatrixSet() const
{
    const auto *impl = rtWmtsLayerImpl();
    const auto set = impl ? impl->tileMatrixSet() : nullptr;
    return set ? javaScriptOwned(new QmlWmtsTileMatrixSet(set, nullptr)) : nullptr;
}

void QmlWmtsLayer::setTileMatrixSet(QmlWmtsTileMatrixSet *set)
{
    if (refuseWhenLoaded("void QmlWmtsLayer::setTileMatrixSet(QmlWmtsTileMatrixSet*)",
            QStringLiteral("Cannot set tileMatrixSet on WmtsLayer after it's loaded")))
        return;
    if (auto *impl = rtWmtsLayerImpl())
        impl->setTileMatrixSet(set ? set->rtWmtsTileMatrixSetImplSP() : nullptr);
    emit tileMatrixSetChanged();
}

QQmlListProperty<QObject> QmlWmtsLayer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlWmtsLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlWmtsLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlWmtsLayer *>(list->object);
    if (!layer || !object)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    QmlImageTiledLayer::objectAppend(list, object);
}
