/*
 * Exposes a core image service raster to QML, combining the raster base class with the remote
 * resource settings: address, credential and request configuration. Those settings go through
 * shared helper functions that work on the core object seen as a remote resource, while the
 * rendering rule and service information are read from it directly and wrapped. The address and
 * credential have to be set before loading, as their setters refuse afterwards. Declared children
 * are sorted by type into the matching setters and then recorded in the base object list.
 */
#include "QmlImageServiceRaster.h"

#include "ImageServiceRasterImpl.h"
#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRenderingRule.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikImageServiceInfo.h"
#include "RenderingRuleImpl.h"
#include "TerrikImageServiceInfoImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ImageServiceRasterImpl;
using QGVImpl::RemoteResourceImpl;

QmlImageServiceRaster::QmlImageServiceRaster(QObject *parent)
    : QmlImageServiceRaster(std::make_shared<ImageServiceRasterImpl>(), parent)
{ }

QmlImageServiceRaster::QmlImageServiceRaster(
    const std::shared_ptr<ImageServiceRasterImpl> &impl, QObject *parent)
    : QmlRaster(impl, parent)
{ }

QmlImageServiceRaster::~QmlImageServiceRaster() = default;

ImageServiceRasterImpl *QmlImageServiceRaster::rtImageServiceRasterImpl() const
{
    // The shared pointer returned here is a temporary, so the raw pointer does not keep the core
    // object alive; use the shared accessor to hold on to it.
    return dynamic_cast<ImageServiceRasterImpl *>(rtRasterImplSP().get());
}

std::shared_ptr<ImageServiceRasterImpl> QmlImageServiceRaster::rtImageServiceRasterImplSP() const
{
    return std::dynamic_pointer_cast<ImageServiceRasterImpl>(rtRasterImplSP());
}

void QmlImageServiceRaster::emitLoadablePropertiesChanged()
{
    // The service information is signalled along with the base raster's loadable properties, so
    // bindings read it again when those are announced.
    QmlRaster::emitLoadablePropertiesChanged();
    emit serviceInfoChanged();
}

const RemoteResourceImpl *QmlImageServiceRaster::rtRemoteResourceImpl() const
{
    // The conversion to the remote resource base is implicit, and a null from the failed cast
    // stays null.
    return rtImageServiceRasterImpl();
}

RemoteResourceImpl *QmlImageServiceRaster::rtRemoteResourceImpl()
{
    return rtImageServiceRasterImpl();
}

std::shared_ptr<RemoteResourceImpl> QmlImageServiceRaster::rtRemoteResourceImplSP()
{
    return rtImageServiceRasterImplSP();
}

std::shared_ptr<RemoteResourceImpl> QmlImageServiceRaster::rtRemoteResourceImplSP() const
{
    return rtImageServiceRasterImplSP();
}

QUrl QmlImageServiceRaster::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlImageServiceRaster::setUrl(const QUrl &url)
{
    // The check comes before any change, so a refused write leaves the address as it was and sends
    // no signal.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(),
            "void QmlImageServiceRaster::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on a ImageServiceRaster after it's loaded")))
        return;
    // The helper's result decides on the signal, unlike the credential and configuration setters
    // below, which signal after every accepted write.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

QmlCredential *QmlImageServiceRaster::credential() const
{
    return QmlRemoteLayerSupport::credential(rtRemoteResourceImpl());
}

void QmlImageServiceRaster::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(),
            "virtual void QmlImageServiceRaster::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a image service raster after it's loaded")))
        return;
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlImageServiceRaster::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlImageServiceRaster::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    // There is no loaded check here, so the configuration can also be replaced after loading.
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), configuration);
    emit requestConfigurationChanged();
}

QmlRenderingRule *QmlImageServiceRaster::renderingRule() const
{
    const auto *impl = rtImageServiceRasterImpl();
    if (!impl || !impl->renderingRule())
        return nullptr;
    // Each read makes a new wrapper with no parent over the shared core rule. Two reads therefore
    // give different pointers, and comparing them does not tell whether the rule changed.
    return javaScriptOwned(new QmlRenderingRule(impl->renderingRule(), nullptr));
}

void QmlImageServiceRaster::setRenderingRule(QmlRenderingRule *rule)
{
    // A null rule clears the one in the core. The core rule is shared with the given wrapper.
    if (auto *impl = rtImageServiceRasterImpl())
        impl->setRenderingRule(rule ? rule->rtRenderingRuleImplSP() : nullptr);
    emit renderingRuleChanged();
}

QmlTerrikImageServiceInfo *QmlImageServiceRaster::serviceInfo() const
{
    const auto *impl = rtImageServiceRasterImpl();
    // Without service information the property reads null, so QML code has to test it before use.
    if (!impl || !impl->serviceInfo())
        return nullptr;
    return javaScriptOwned(new QmlTerrikImageServiceInfo(impl->serviceInfo(), nullptr));
}

QQmlListProperty<QObject> QmlImageServiceRaster::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlImageServiceRaster::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlImageServiceRaster::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    // Null is dropped first, so it reaches neither the setters nor the base list.
    if (!object)
        return;
    if (auto *raster = qobject_cast<QmlImageServiceRaster *>(list->object)) {
        // The first matching type wins. Of several children of one type, a later one replaces an
        // earlier one, because each goes through the ordinary setter. A credential is therefore
        // subject to the same loaded check as a direct write.
        if (auto *rule = qobject_cast<QmlRenderingRule *>(object))
            raster->setRenderingRule(rule);
        else if (auto *credential = qobject_cast<QmlCredential *>(object))
            raster->setCredential(credential);
        else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
            raster->setRequestConfiguration(configuration);
    }
    // Every non-null child is recorded here, including types that set no property and a credential
    // that was refused.
    QmlObject::objectAppend(list, object);
}
