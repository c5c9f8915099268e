/*
 * Wraps a core tiled layer whose tile URLs are supplied by a script. The core emits tileUrlRequest
 * with a tile key, onTileUrlRequest() runs the script callback, and a string answer goes back
 * through the core's setTileUrl(). A script can also call setTileUrl() itself with a key and a
 * URL. Credential and request configuration go through QmlRemoteLayerSupport to the same core
 * object, seen as a remote resource. The credential and the callback can be set only before the
 * layer has loaded; the request configuration has no such limit.
 */
#include "QmlServiceImageTiledLayer.h"

#include "QmlRemoteLayerSupport.h"
#include "QmlTileKey.h"
#include "RequestConfigurationImpl.h"
#include "ServiceImageTiledLayerImpl.h"
#include "TileKeyImpl.h"

#include <QQmlEngine>

QmlServiceImageTiledLayer::QmlServiceImageTiledLayer(QObject *parent)
    : QmlServiceImageTiledLayer(std::make_shared<QGVImpl::ServiceImageTiledLayerImpl>(), parent)
{ }

// impl is typed as the general layer but must be a ServiceImageTiledLayerImpl, because the
// accessors below cast it statically and a wrong kind would not be noticed.
QmlServiceImageTiledLayer::QmlServiceImageTiledLayer(
    const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageTiledLayer(impl, parent)
{ }

QmlServiceImageTiledLayer::~QmlServiceImageTiledLayer() = default;

QGVImpl::ServiceImageTiledLayerImpl *QmlServiceImageTiledLayer::rtServiceImageTiledLayerImpl()
{
    return static_cast<QGVImpl::ServiceImageTiledLayerImpl *>(rtLayerImpl());
}

const QGVImpl::ServiceImageTiledLayerImpl *QmlServiceImageTiledLayer::rtServiceImageTiledLayerImpl() const
{
    return static_cast<const QGVImpl::ServiceImageTiledLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::ServiceImageTiledLayerImpl>
QmlServiceImageTiledLayer::rtServiceImageTiledLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::ServiceImageTiledLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::ServiceImageTiledLayerImpl>
QmlServiceImageTiledLayer::rtServiceImageTiledLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::ServiceImageTiledLayerImpl>(rtLayerImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlServiceImageTiledLayer::rtRemoteResourceImpl() const
{
    // Goes through the typed accessor because the step from LayerImpl to RemoteResourceImpl needs
    // the full class: the compiler then adjusts the pointer to the right base, which a direct cast
    // between the two bases would not do.
    return rtServiceImageTiledLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlServiceImageTiledLayer::rtRemoteResourceImpl()
{
    return rtServiceImageTiledLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceImageTiledLayer::rtRemoteResourceImplSP()
{
    return rtServiceImageTiledLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceImageTiledLayer::rtRemoteResourceImplSP() const
{
    return rtServiceImageTiledLayerImplSP();
}

QUrl QmlServiceImageTiledLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

QmlCredential *QmlServiceImageTiledLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlServiceImageTiledLayer::setCredential(QmlCredential *credential)
{
    // A refusal leaves before the core is touched, so credentialChanged is emitted only for a
    // credential that was passed on.
    if (refuseWhenLoaded("virtual void QmlServiceImageTiledLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a service image tiled layer after it's loaded")))
        return;
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlServiceImageTiledLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlServiceImageTiledLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    // No loaded check here, unlike the credential. The signal follows every call, even one with
    // the configuration already in use.
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlServiceImageTiledLayer::setTileUrlCallback(const QJSValue &callback)
{
    if (refuseWhenLoaded("void QmlServiceImageTiledLayer::setTileUrlCallback(const QJSValue&)",
            QStringLiteral(
                "Cannot set a tile url callback on a service image tiled layer after it's loaded")))
        return;
    m_tileUrlCallback = callback;
    // The earlier link is cut whatever the new value is. Without this, a second callable would
    // leave two links, and each tile request would run the callback twice.
    disconnect(m_tileUrlConnection);
    // Anything that is not a function, such as undefined or null, is stored but not linked, so
    // assigning it switches the callback off.
    if (m_tileUrlCallback.isCallable()) {
        if (auto *impl = rtServiceImageTiledLayerImpl())
            m_tileUrlConnection = connect(impl, &QGVImpl::ServiceImageTiledLayerImpl::tileUrlRequest, this,
                &QmlServiceImageTiledLayer::onTileUrlRequest);
    }
    emit tileUrlCallbackChanged();
}

void QmlServiceImageTiledLayer::onTileUrlRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key)
{
    auto *impl = rtServiceImageTiledLayerImpl();
    if (!key || !impl)
        return;
    // A local copy keeps the function referenced even if the script assigns another callback while
    // this one runs.
    QJSValue callback = m_tileUrlCallback;
    // The order of the arguments is the contract with the script: a key of level 3, row 2, column
    // 5 calls callback(3, 2, 5).
    const QJSValue result = callback.call({ key->level(), key->row(), key->column() });
    // Undefined, a number or the error object of a script that threw all end here, and no URL is
    // set for the key by this call. A script that learns the address later can pass it to
    // setTileUrl().
    if (!result.isString())
        return;
    // The same key object goes back to the core to tell it which tile the URL is for. Tolerant
    // parsing lets a script's string with a small error, such as a lone percent sign, still give a
    // URL.
    impl->setTileUrl(key, QUrl(result.toString(), QUrl::TolerantMode));
}

void QmlServiceImageTiledLayer::setTileUrl(QmlTileKey *tileKey, const QUrl &url)
{
    // Ends in the same core call as a callback's answer, but with a key that the script supplies.
    if (auto *impl = rtServiceImageTiledLayerImpl())
        impl->setTileUrl(tileKey ? tileKey->rtTileKeyImplSP() : nullptr, url);
}

QQmlListProperty<QObject> QmlServiceImageTiledLayer::objects()
{
    // Only appending is special to this layer; counting, reading and clearing use the shared
    // QmlObject functions.
    return QQmlListProperty<QObject>(this, nullptr, &QmlServiceImageTiledLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlServiceImageTiledLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlServiceImageTiledLayer *>(list->object);
    if (!layer || !object)
        return;
    // Declaring one of these inside the layer has the same effect as assigning the property,
    // including the loaded check on the credential.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    // Runs for every object, also for one just applied above, so that the base class handles it as
    // well.
    QmlImageTiledLayer::objectAppend(list, object);
}
