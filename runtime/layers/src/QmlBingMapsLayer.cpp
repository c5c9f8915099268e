/*
 * Puts a Bing Maps layer of the core within reach of QML by forwarding each property to the core
 * object that the base class holds. Getters fetch that object through a checked cast and fall back
 * to an empty, null or unknown value when it is of another kind. Setters first ask whether the
 * layer may still change, then pass the value on and emit the change signal. A portal declared as
 * a child takes the same route, since appending it to the default list calls the portal setter.
 */
#include "QmlBingMapsLayer.h"

#include "BingMapsLayerImpl.h"
#include "PortalImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortal.h"
#include "TerrikRuntimeLogging.h"

QmlBingMapsLayer::QmlBingMapsLayer(QObject *parent)
    : QmlServiceImageTiledLayer(std::make_shared<QGVImpl::BingMapsLayerImpl>(), parent)
{ }

QmlBingMapsLayer::QmlBingMapsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlServiceImageTiledLayer(impl, parent)
{ }

QmlBingMapsLayer::~QmlBingMapsLayer() = default;

QGVImpl::BingMapsLayerImpl *QmlBingMapsLayer::rtBingMapsLayerImpl()
{
    // The base keeps its core object under a general type, so this cast gives null when that
    // object is not a Bing layer; callers have to test the result.
    return dynamic_cast<QGVImpl::BingMapsLayerImpl *>(rtLayerImplSP().get());
}

const QGVImpl::BingMapsLayerImpl *QmlBingMapsLayer::rtBingMapsLayerImpl() const
{
    return dynamic_cast<const QGVImpl::BingMapsLayerImpl *>(rtLayerImplSP().get());
}

std::shared_ptr<QGVImpl::BingMapsLayerImpl> QmlBingMapsLayer::rtBingMapsLayerImplSP()
{
    // Unlike the raw pointer variant, the result shares ownership, so the core layer stays alive
    // for as long as the caller holds it.
    return std::dynamic_pointer_cast<QGVImpl::BingMapsLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::BingMapsLayerImpl> QmlBingMapsLayer::rtBingMapsLayerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::BingMapsLayerImpl>(rtLayerImplSP());
}

QString QmlBingMapsLayer::culture() const
{
    const auto *impl = rtBingMapsLayerImpl();
    return impl ? impl->culture() : QString();
}

void QmlBingMapsLayer::setCulture(const QString &culture)
{
    // This test comes before the comparison below, so once changes are refused, even assigning the
    // current value ends here.
    if (refuseWhenLoaded("void QmlBingMapsLayer::setCulture(const QString&)",
            QStringLiteral("Cannot change the culture on BingMapsLayer after it's loaded")))
        return;
    auto *impl = rtBingMapsLayerImpl();
    // An equal value ends without a signal, which keeps bindings on the property from being
    // evaluated again for nothing.
    if (!impl || impl->culture() == culture)
        return;
    impl->setCulture(culture);
    emit cultureChanged();
}

QString QmlBingMapsLayer::key() const
{
    const auto *impl = rtBingMapsLayerImpl();
    return impl ? impl->key() : QString();
}

void QmlBingMapsLayer::setKey(const QString &key)
{
    if (refuseWhenLoaded("void QmlBingMapsLayer::setKey(const QString&)",
            QStringLiteral("Cannot change the key on BingMapsLayer after it's loaded")))
        return;
    auto *impl = rtBingMapsLayerImpl();
    if (!impl || impl->key() == key)
        return;
    impl->setKey(key);
    emit keyChanged();
}

QmlPortal *QmlBingMapsLayer::portal() const
{
    const auto *impl = rtBingMapsLayerImpl();
    const auto portal = impl ? impl->portal() : nullptr;
    if (!portal)
        return nullptr;
    // A wrapper already registered on the core portal is handed out again, so repeated reads give
    // QML the same object.
    if (auto *existing = qobject_cast<QmlPortal *>(QmlObject::liveOuter(portal)))
        return existing;
    auto *wrapper = new QmlPortal(portal, nullptr);
    // Registering the new wrapper is what lets the next read find it above; without this, each
    // read would build another one. It has no parent, as its lifetime is left to JavaScript.
    portal->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

void QmlBingMapsLayer::setPortal(QmlPortal *portal)
{
    if (!portal)
        return;
    if (refuseWhenLoaded("void QmlBingMapsLayer::setPortal(QmlPortal*)",
            QStringLiteral("Cannot set portal on BingMapsLayer after it's loaded")))
        return;
    if (auto *impl = rtBingMapsLayerImpl())
        impl->setPortal(portal->rtPortalImplSP());
    emit portalChanged();
}

QmlEnums::BingMapsLayerStyle QmlBingMapsLayer::style() const
{
    const auto *impl = rtBingMapsLayerImpl();
    return impl ? static_cast<QmlEnums::BingMapsLayerStyle>(impl->style())
                : QmlEnums::BingMapsLayerStyle::BingMapsLayerStyleUnknown;
}

void QmlBingMapsLayer::setStyle(QmlEnums::BingMapsLayerStyle style)
{
    if (refuseWhenLoaded("void QmlBingMapsLayer::setStyle(QmlEnums::BingMapsLayerStyle)",
            QStringLiteral("Cannot set style on BingMapsLayer after it's loaded")))
        return;
    auto *impl = rtBingMapsLayerImpl();
    // The cast carries the number over unchanged, so both enums have to keep the same numbering;
    // the getter relies on this in the other direction.
    const auto value = static_cast<QGVImpl::BingMapsLayerImpl::Style>(style);
    if (!impl || impl->style() == value)
        return;
    impl->setStyle(value);
    emit styleChanged();
}

QQmlListProperty<QObject> QmlBingMapsLayer::objects()
{
    // Only appending is special to this class; counting, reading and clearing use the shared
    // functions of QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlBingMapsLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlBingMapsLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    auto *layer = qobject_cast<QmlBingMapsLayer *>(list->object);
    if (!layer)
        return;
    // A portal is both set as the layer's portal and passed to the base append below, like any
    // other object.
    if (auto *portal = qobject_cast<QmlPortal *>(object))
        layer->setPortal(portal);
    QmlServiceImageTiledLayer::objectAppend(list, object);
}
