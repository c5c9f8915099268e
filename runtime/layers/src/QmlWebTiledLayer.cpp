/*
 * Gives QML access to a core layer whose tiles are addressed by a URL template, and to its
 * OpenStreetMap variant. Neither class holds state of its own: both reach the core object through
 * the base layer and cast it to their own core type. Setters refuse once the layer is loaded, then
 * skip equal values, and finally write to the core and emit.
 */
#include "QmlWebTiledLayer.h"

#include "WebTiledLayerImpl.h"

QmlWebTiledLayer::QmlWebTiledLayer(QObject *parent)
    : QmlWebTiledLayer(std::make_shared<QGVImpl::WebTiledLayerImpl>(), parent)
{ }

// The impl must really be a WebTiledLayerImpl or derive from it, because the accessors below cast
// without a check.
QmlWebTiledLayer::QmlWebTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlServiceImageTiledLayer(impl, parent)
{ }

QmlWebTiledLayer::~QmlWebTiledLayer() = default;

QGVImpl::WebTiledLayerImpl *QmlWebTiledLayer::rtWebTiledLayerImpl()
{
    return static_cast<QGVImpl::WebTiledLayerImpl *>(rtLayerImpl());
}

const QGVImpl::WebTiledLayerImpl *QmlWebTiledLayer::rtWebTiledLayerImpl() const
{
    return static_cast<const QGVImpl::WebTiledLayerImpl *>(rtLayerImpl());
}

// The cast pointer shares the reference count of the base layer's pointer, so either one keeps the
// core object alive.
std::shared_ptr<QGVImpl::WebTiledLayerImpl> QmlWebTiledLayer::rtWebTiledLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::WebTiledLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::WebTiledLayerImpl> QmlWebTiledLayer::rtWebTiledLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::WebTiledLayerImpl>(rtLayerImplSP());
}

QString QmlWebTiledLayer::templateUrl() const
{
    const auto *impl = rtWebTiledLayerImpl();
    return impl ? impl->templateUrl() : QString();
}

void QmlWebTiledLayer::setTemplateUrl(const QString &templateUrl)
{
    if (refuseWhenLoaded("void QmlWebTiledLayer::setTemplateUrl(const QString&)",
            QStringLiteral("Cannot set templateUrl on WebTiledLayer after it's loaded")))
        return;
    auto *impl = rtWebTiledLayerImpl();
    // Nothing is emitted for an equal value, so a binding that writes back the same template
    // causes no further change.
    if (!impl || impl->templateUrl() == templateUrl)
        return;
    impl->setTemplateUrl(templateUrl);
    emit templateUrlChanged();
}

QStringList QmlWebTiledLayer::subDomains() const
{
    const auto *impl = rtWebTiledLayerImpl();
    return impl ? impl->subDomains() : QStringList();
}

void QmlWebTiledLayer::setSubDomains(const QStringList &subDomains)
{
    if (refuseWhenLoaded("void QmlWebTiledLayer::setSubDomains(const QStringList&)",
            QStringLiteral("Cannot set subDomains on WebTiledLayer after it's loaded")))
        return;
    auto *impl = rtWebTiledLayerImpl();
    // The comparison depends on order: replacing a, b with b, a counts as a change and emits.
    if (!impl || impl->subDomains() == subDomains)
        return;
    impl->setSubDomains(subDomains);
    emit subDomainsChanged();
}

QmlOpenStreetMapLayer::QmlOpenStreetMapLayer(QObject *parent)
    : QmlOpenStreetMapLayer(std::make_shared<QGVImpl::OpenStreetMapLayerImpl>(), parent)
{ }

// Here the impl must be an OpenStreetMapLayerImpl, as the accessors of this class cast to that
// type unchecked.
QmlOpenStreetMapLayer::QmlOpenStreetMapLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlWebTiledLayer(impl, parent)
{ }

QmlOpenStreetMapLayer::~QmlOpenStreetMapLayer() = default;

QGVImpl::OpenStreetMapLayerImpl *QmlOpenStreetMapLayer::rtOpenStreetMapLayerImpl()
{
    return static_cast<QGVImpl::OpenStreetMapLayerImpl *>(rtLayerImpl());
}

const QGVImpl::OpenStreetMapLayerImpl *QmlOpenStreetMapLayer::rtOpenStreetMapLayerImpl() const
{
    return static_cast<const QGVImpl::OpenStreetMapLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::OpenStreetMapLayerImpl> QmlOpenStreetMapLayer::rtOpenStreetMapLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::OpenStreetMapLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::OpenStreetMapLayerImpl> QmlOpenStreetMapLayer::rtOpenStreetMapLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::OpenStreetMapLayerImpl>(rtLayerImplSP());
}

QmlEnvelope *QmlOpenStreetMapLayer::fullExtent() const
{
    // The qualified name is needed: an unqualified call would dispatch back to this override and
    // recurse without end.
    return QmlWebTiledLayer::fullExtent();
}

QmlTileInfo *QmlOpenStreetMapLayer::tileInfo() const
{
    return QmlWebTiledLayer::tileInfo();
}

// The base version is not called, so its notifications are not sent for this layer.
void QmlOpenStreetMapLayer::emitLoadablePropertiesChanged() { }
