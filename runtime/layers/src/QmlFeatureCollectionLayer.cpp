/*
 * Lets QML show a feature collection as a layer and list the layers built from it. A collection
 * declared inside the layer is parked while QML is still building the object and applied in
 * componentComplete; later ones go to the setter at once. When a load ends, the cached list of
 * layers is read anew and its signal sent.
 */
#include "QmlFeatureCollectionLayer.h"

#include "FeatureCollectionImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "QmlFeatureCollection.h"
#include "QmlJavaScriptOwned.h"
#include "TerrikRuntimeLogging.h"

#include <utility>

QmlFeatureCollectionLayer::QmlFeatureCollectionLayer(QObject *parent)
    : QmlFeatureCollectionLayer(std::make_shared<QGVImpl::FeatureCollectionLayerImpl>(), parent)
{ }

// The impl must really be a FeatureCollectionLayerImpl: the accessors below use static casts,
// which check nothing at run time.
QmlFeatureCollectionLayer::QmlFeatureCollectionLayer(
    const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlFeatureCollectionLayer::~QmlFeatureCollectionLayer() = default;

QGVImpl::FeatureCollectionLayerImpl *QmlFeatureCollectionLayer::rtFeatureCollectionLayerImpl()
{
    return static_cast<QGVImpl::FeatureCollectionLayerImpl *>(rtLayerImpl());
}

const QGVImpl::FeatureCollectionLayerImpl *QmlFeatureCollectionLayer::rtFeatureCollectionLayerImpl() const
{
    return static_cast<const QGVImpl::FeatureCollectionLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::FeatureCollectionLayerImpl>
QmlFeatureCollectionLayer::rtFeatureCollectionLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::FeatureCollectionLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::FeatureCollectionLayerImpl>
QmlFeatureCollectionLayer::rtFeatureCollectionLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::FeatureCollectionLayerImpl>(rtLayerImplSP());
}

void QmlFeatureCollectionLayer::componentComplete()
{
    QmlObject::componentComplete();
    // The parked pointer is cleared before use, so the collection is applied once. If several were
    // declared, the last one parked is the one applied.
    if (QmlFeatureCollection *parked = std::exchange(m_parkedCollection, nullptr))
        setFeatureCollection(parked);
}

void QmlFeatureCollectionLayer::emitLoadablePropertiesChanged()
{
    // Bindings on the base's properties and on layers follow the load: the layers are read anew.
    QmlLayer::emitLoadablePropertiesChanged();
    // Emptied first, so that no layers of an earlier load remain when there is no implementation.
    m_layers.clear();
    if (const auto *impl = rtFeatureCollectionLayerImpl())
        m_layers = impl->layers();
    emit layersChanged();
}

QmlFeatureCollection *QmlFeatureCollectionLayer::featureCollection() const
{
    const auto *impl = rtFeatureCollectionLayerImpl();
    const auto collection = impl ? impl->featureCollection() : nullptr;
    if (!collection)
        return nullptr;
    // Reuses the wrapper already registered on the collection, so repeated reads give QML the same
    // object while it lives.
    if (auto *existing = qobject_cast<QmlFeatureCollection *>(QmlObject::liveOuter(collection)))
        return existing;
    // The adopting constructor registers the wrapper on the collection.
    return javaScriptOwned(new QmlFeatureCollection(collection, nullptr));
}

void QmlFeatureCollectionLayer::setFeatureCollection(QmlFeatureCollection *collection)
{
    // Null is ignored, so a collection can be replaced before loading but not removed.
    if (!collection)
        return;
    if (refuseWhenLoaded("void QmlFeatureCollectionLayer::setFeatureCollection(QmlFeatureCollection*)",
            QStringLiteral(
                "Cannot set the featureCollection on a FeatureCollectionLayer after it's loaded.")))
        return;
    if (auto *impl = rtFeatureCollectionLayerImpl())
        impl->setFeatureCollection(collection->rtFeatureCollectionImplSP());
    emit featureCollectionChanged();
}

QQmlListProperty<QmlLayer> QmlFeatureCollectionLayer::layers()
{
    // An empty cache is filled on demand, so a read before the load signal still sees layers the
    // implementation already has.
    if (m_layers.isEmpty()) {
        if (const auto *impl = rtFeatureCollectionLayerImpl())
            m_layers = impl->layers();
    }
    // Only count and access functions are given, which makes the list read-only in QML. It points
    // at m_layers itself and not at a copy.
    return QQmlListProperty<QmlLayer>(this, &m_layers, &QmlLayer::listCount, &QmlLayer::listAt);
}

QQmlListProperty<QObject> QmlFeatureCollectionLayer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlFeatureCollectionLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlFeatureCollectionLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlFeatureCollectionLayer *>(list->object);
    if (!layer || !object)
        return;
    if (auto *collection = qobject_cast<QmlFeatureCollection *>(object)) {
        if (layer->isInstantiating())
            layer->m_parkedCollection = collection;
        else
            layer->setFeatureCollection(collection);
    }
    // The object also joins the general object list, whether or not it was a collection.
    QmlObject::objectAppend(list, object);
}
