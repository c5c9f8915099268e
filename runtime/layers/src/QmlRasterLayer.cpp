/*
 * Connects the raster, renderer, item and popup settings of a raster layer with the
 * RasterLayerImpl that the base class holds. Setters pass on the implementation object of the
 * wrapper they are given. setRaster() and setItem() refuse a change after loading, and follow
 * later changes of their argument through a connection. Objects appended to objects() go through
 * objectAppend(), which picks the setter by type.
 */
#include "QmlRasterLayer.h"

#include "QmlJavaScriptOwned.h"
#include "QmlRaster.h"
#include "QmlRasterFactory.h"
#include "QmlRasterRenderer.h"
#include "QmlTerrikItem.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "RasterImpl.h"
#include "RasterLayerImpl.h"
#include "RasterRendererImpl.h"
#include "TerrikRuntimeLogging.h"

QmlRasterLayer::QmlRasterLayer(QObject *parent)
    : QmlRasterLayer(std::make_shared<QGVImpl::RasterLayerImpl>(), parent)
{ }

QmlRasterLayer::QmlRasterLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageAdjustmentLayer(impl, parent)
{
    // Runs after the base constructor has taken impl, since rtRasterLayerImpl() gets it back
    // through rtLayerImplSP().
    QmlTimeAwareProperties::connectSignals(this, rtRasterLayerImpl());
}

QmlRasterLayer::~QmlRasterLayer() = default;

QGVImpl::RasterLayerImpl *QmlRasterLayer::rtRasterLayerImpl() const
{
    return dynamic_cast<QGVImpl::RasterLayerImpl *>(rtLayerImplSP().get());
}

std::shared_ptr<QGVImpl::RasterLayerImpl> QmlRasterLayer::rtRasterLayerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::RasterLayerImpl>(rtLayerImplSP());
}

QGVImpl::TimeAwareImpl *QmlRasterLayer::rtTimeAwareImpl() const
{
    return rtRasterLayerImpl();
}

void QmlRasterLayer::emitLoadablePropertiesChanged()
{
    // Only the time properties: the layer base's signals are not announced when a raster layer loads.
    emitTimePropertiesChanged();
}

QGVImpl::PopupSourceImpl *QmlRasterLayer::rtPopupSourceImpl()
{
    return rtRasterLayerImpl();
}

const QGVImpl::PopupSourceImpl *QmlRasterLayer::rtPopupSourceImpl() const
{
    return rtRasterLayerImpl();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlRasterLayer::rtPopupSourceImplSP()
{
    return rtRasterLayerImplSP();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlRasterLayer::rtPopupSourceImplSP() const
{
    return rtRasterLayerImplSP();
}

bool QmlRasterLayer::popupEnabled() const
{
    const auto *impl = rtRasterLayerImpl();
    return impl && impl->popupEnabled();
}

void QmlRasterLayer::setPopupEnabled(bool enabled)
{
    auto *impl = rtRasterLayerImpl();
    if (!impl || impl->popupEnabled() == enabled)
        return;
    impl->setPopupEnabled(enabled);
    emit popupEnabledChanged();
}

QmlPopupDefinition *QmlRasterLayer::popupDefinition() const
{
    const auto *impl = rtRasterLayerImpl();
    if (!impl || !impl->popupDefinition())
        return nullptr;
    // A new wrapper at each read, so two reads cannot be compared by pointer.
    return javaScriptOwned(new QmlPopupDefinition(impl->popupDefinition(), nullptr));
}

void QmlRasterLayer::setPopupDefinition(QmlPopupDefinition *definition)
{
    // Null is passed on as null. No comparison is made, so the signal goes out even for the same
    // definition.
    if (auto *impl = rtRasterLayerImpl())
        impl->setPopupDefinition(definition ? definition->rtPopupDefinitionImplSP() : nullptr);
    emit popupDefinitionChanged();
}

QmlRaster *QmlRasterLayer::raster() const
{
    const auto *impl = rtRasterLayerImpl();
    return impl ? QmlRasterFactory::create(impl->raster()) : nullptr;
}

void QmlRasterLayer::setRaster(QmlRaster *raster)
{
    if (!raster)
        return;
    // Checked before the disconnect, so a refused call leaves the earlier raster and its
    // connection in place.
    if (refuseWhenLoaded("void QmlRasterLayer::setRaster(QmlRaster*)",
            QStringLiteral("Cannot set raster on a raster layer after it's loaded")))
        return;
    // Otherwise a change in the earlier raster would put that one back into the layer.
    disconnect(m_rasterConnection);
    // Reads the raster's implementation object again at each objectChanged. Qt drops the
    // connection when the raster or this layer is destroyed, so neither captured pointer is used
    // after that.
    m_rasterConnection = connect(raster, &QmlObject::objectChanged, this, [this, raster] {
        if (auto *impl = rtRasterLayerImpl())
            impl->setRaster(raster->rtRasterImplSP());
        emit rasterChanged();
    });
    if (auto *impl = rtRasterLayerImpl())
        impl->setRaster(raster->rtRasterImplSP());
    emit rasterChanged();
}

QmlRasterRenderer *QmlRasterLayer::renderer() const
{
    const auto *impl = rtRasterLayerImpl();
    return impl ? QmlRasterRendererFactory::create(impl->renderer()) : nullptr;
}

void QmlRasterLayer::setRenderer(QmlRasterRenderer *renderer)
{
    // Unlike the raster, the renderer has no check for a loaded layer and is not followed through
    // objectChanged.
    if (auto *impl = rtRasterLayerImpl())
        impl->setRenderer(renderer ? renderer->rtRasterRendererImplSP() : nullptr);
    emit rendererChanged();
}

void QmlRasterLayer::setItem(QmlTerrikItem *item)
{
    if (!item)
        return;
    if (refuseWhenLoaded("void QmlRasterLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set item on RasterLayer after it's loaded")))
        return;
    // Kept apart from m_rasterConnection, so setting an item does not stop the layer from
    // following its raster.
    disconnect(m_itemConnection);
    m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item] {
        if (auto *impl = rtRasterLayerImpl())
            impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
    if (auto *impl = rtRasterLayerImpl())
        impl->setItem(item->rtTerrikItemImplSP());
    emit itemChanged();
}

QQmlListProperty<QObject> QmlRasterLayer::objects()
{
    // Only appending is special to this class. The data pointer is null, so objectAppend() finds
    // the layer through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlRasterLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlRasterLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    if (auto *layer = qobject_cast<QmlRasterLayer *>(list->object)) {
        // The first matching type wins. A renderer fails the raster cast, passes the second and
        // goes to setRenderer(); an object of another type reaches no setter.
        if (auto *raster = qobject_cast<QmlRaster *>(object))
            layer->setRaster(raster);
        else if (auto *renderer = qobject_cast<QmlRasterRenderer *>(object))
            layer->setRenderer(renderer);
        else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
            layer->setItem(item);
    }
    // Runs for every object that is not null, also for one a setter has taken or refused.
    QmlObject::objectAppend(list, object);
}
