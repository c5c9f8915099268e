/*
 * Wraps a core layer for QML and finds the right wrapper for a given core layer. Getters ask the
 * core object through rtLayerImpl() and answer a neutral value when it is null; setters pass on
 * only a value that differs and then emit the change signal. The constructor registers the wrapper
 * on the core layer before it wires the signals, and QmlLayerFactory relies on that registration
 * to hand out the live wrapper instead of a second one. The list functions store core layers, not
 * wrappers, and go through the same factory when an element is read.
 */
#include "QmlLayer.h"
#include "QmlRasterLayer.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "ItemImpl.h"
#include "LayerContentImpl.h"
#include "QmlBingMapsLayer.h"
#include "QmlEncLayer.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlFeatureCollectionLayer.h"
#include "QmlFeatureLayer.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKmlLayer.h"
#include "QmlLoadableHelper.h"
#include "QmlMobileBasemapLayer.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikItemFactory.h"
#include "QmlTerrikMapImageLayer.h"
#include "QmlTerrikSceneLayer.h"
#include "QmlTerrikSublayer.h"
#include "QmlTerrikTiledLayer.h"
#include "QmlTerrikVectorTiledLayer.h"
#include "QmlWebTiledLayer.h"
#include "QmlWmsLayer.h"
#include "QmlWmsSublayer.h"
#include "QmlWmtsLayer.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TerrikSublayerImpl.h"
#include "WmsLayerImpl.h"

#include <QQmlEngine>

QmlLayer::QmlLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayerContent(parent)
    , m_layer(impl)
{
    // Registers this wrapper on the core layer, which is what the lookup in
    // QmlLayerFactory::create() depends on. It comes before connectSignals(), so the wrapper is
    // already known when signals start to arrive.
    if (m_layer)
        m_layer->setOuter(this);
    connectSignals();
}

QmlLayer::~QmlLayer() = default;

void QmlLayer::connectSignals()
{
    // During construction the virtual rtLayerImpl() resolves to the version in this class, not to
    // a subclass override, so m_layer must be set by then; the initialiser list sees to that.
    if (auto *impl = rtLayerImpl())
        QmlLoadableHelper::connectLoadableSignals(this, impl);
    // The qualified name picks the base's version; without it this function would call itself
    // without end.
    QmlLayerContent::connectSignals();
}

void QmlLayer::cancelLoad()
{
    if (auto *impl = rtLayerImpl())
        impl->cancelLoad();
}

void QmlLayer::load()
{
    // Without a core layer the call does nothing and no signal tells QML so; cancelLoad() and
    // retryLoad() act alike.
    if (auto *impl = rtLayerImpl())
        impl->load();
}

void QmlLayer::retryLoad()
{
    if (auto *impl = rtLayerImpl())
        impl->retryLoad();
}

const QGVImpl::LayerImpl *QmlLayer::rtLayerImpl() const
{
    // Virtual, and used by the getters and setters instead of m_layer, so an override in a
    // subclass takes effect for them as well.
    return m_layer.get();
}

QGVImpl::LayerImpl *QmlLayer::rtLayerImpl()
{
    return m_layer.get();
}

const QGVImpl::ObjectImpl *QmlLayer::rtObject() const
{
    return m_layer.get();
}

QGVImpl::ObjectImpl *QmlLayer::rtObject()
{
    return m_layer.get();
}

QmlEnvelope *QmlLayer::fullExtent() const
{
    const auto *impl = rtLayerImpl();
    // Tested before wrapping, so QML sees null and not an envelope object with nothing inside.
    if (!impl || !impl->fullExtent())
        return nullptr;
    // Each read allocates an envelope without a parent and leaves it to the JavaScript engine to
    // collect; C++ callers must not keep the pointer for long.
    return javaScriptOwned(new QmlEnvelope(impl->fullExtent(), nullptr));
}

QmlEnums::LoadStatus QmlLayer::loadStatus() const
{
    const auto *impl = rtLayerImpl();
    // The cast carries the number over unchanged, so both enumerations must give the same number
    // to the same status. The other enum casts of this class rest on the same rule.
    return impl ? static_cast<QmlEnums::LoadStatus>(impl->loadStatus())
                : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlLayer::emitLoadablePropertiesChanged()
{
    // QML re-reads a bound property only after its notify signal. A property whose value can
    // change through loading therefore needs its signal sent from here, or bindings keep showing
    // the value from before the load.
    emitAllChanged();
    emit itemChanged();
    emit descriptionChanged();
    emit attributionChanged();
    emit fullExtentChanged();
    emit spatialReferenceChanged();
    emit layerIdChanged();
    emit minScaleChanged();
    emit maxScaleChanged();
    emit identifyEnabledChanged();
}

QString QmlLayer::name() const
{
    const auto *impl = rtLayerImpl();
    return impl ? impl->name() : QString();
}

void QmlLayer::setName(const QString &name)
{
    auto *impl = rtLayerImpl();
    // Setting the value already held stops here, so no signal is sent and two properties bound to
    // each other cannot keep triggering one another. With the name "Roads", assigning "Roads" does
    // nothing, while "Rivers" is stored and announced once.
    if (!impl || impl->name() == name)
        return;
    impl->setName(name);
    // Sent after the core has the new value, because handlers and bindings read name() again as
    // soon as the signal arrives.
    emit nameChanged();
}

bool QmlLayer::visible() const
{
    const auto *impl = rtLayerImpl();
    // A missing core layer counts as not visible, so the result is false without a call through
    // the null pointer.
    return impl && impl->isVisible();
}

void QmlLayer::setVisible(bool visible)
{
    auto *impl = rtLayerImpl();
    if (!impl || impl->isVisible() == visible)
        return;
    impl->setVisible(visible);
    emit visibleChanged();
}

bool QmlLayer::canChangeVisibility() const
{
    const auto *impl = rtLayerImpl();
    return impl && impl->canChangeVisibility();
}

bool QmlLayer::showInLegend() const
{
    const auto *impl = rtLayerImpl();
    return impl && impl->showInLegend();
}

void QmlLayer::setShowInLegend(bool showInLegend)
{
    auto *impl = rtLayerImpl();
    if (!impl || impl->showInLegend() == showInLegend)
        return;
    impl->setShowInLegend(showInLegend);
    emit showInLegendChanged();
}

bool QmlLayer::autoFetchLegendInfos() const
{
    const auto *impl = rtLayerImpl();
    return impl && impl->autoFetchLegendInfos();
}

QmlLegendInfoListModel *QmlLayer::legendInfos()
{
    return legendInfosModel();
}

void QmlLayer::setAutoFetchLegendInfos(bool autoFetch)
{
    auto *impl = rtLayerImpl();
    if (!impl || impl->autoFetchLegendInfos() == autoFetch)
        return;
    impl->setAutoFetchLegendInfos(autoFetch);
    emit autoFetchLegendInfosChanged();
}

QQmlListProperty<QmlLayerContent> QmlLayer::subLayerContents()
{
    return subLayerContentsList();
}

bool QmlLayer::isVisibleAtScale(double scale) const
{
    const auto *impl = rtLayerImpl();
    return impl && impl->isVisibleAtScale(scale);
}

const QGVImpl::LayerContentImpl *QmlLayer::rtLayerContentImpl() const
{
    return rtLayerImpl();
}

QGVImpl::LayerContentImpl *QmlLayer::rtLayerContentImpl()
{
    return rtLayerImpl();
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlLayer::rtLayerContentImplSP()
{
    // Converts to the content base while sharing ownership, so the caller's copy keeps the core
    // layer alive without the wrapper.
    return m_layer;
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlLayer::rtLayerContentImplSP() const
{
    return m_layer;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlLayer::rtObjectImplSP() const
{
    return m_layer;
}

QmlEnums::LayerType QmlLayer::layerType() const
{
    const auto *impl = rtLayerImpl();
    return impl ? static_cast<QmlEnums::LayerType>(impl->layerType())
                : QmlEnums::LayerType::LayerTypeUnknownLayer;
}

QmlTerrikItem *QmlLayer::item() const
{
    const auto *impl = rtLayerImpl();
    // The item wrapper comes from its own factory, which chooses the class to build, so it is not
    // constructed here.
    return impl ? QmlTerrikItemFactory::create(impl->item()) : nullptr;
}

QString QmlLayer::description() const
{
    const auto *impl = rtLayerImpl();
    return impl ? impl->description() : QString();
}

void QmlLayer::setDescription(const QString &description)
{
    auto *impl = rtLayerImpl();
    if (!impl || impl->description() == description)
        return;
    impl->setDescription(description);
    emit descriptionChanged();
}

QString QmlLayer::attribution() const
{
    const auto *impl = rtLayerImpl();
    return impl ? impl->attribution() : QString();
}

QmlSpatialReference *QmlLayer::spatialReference() const
{
    const auto *impl = rtLayerImpl();
    if (!impl || !impl->spatialReference())
        return nullptr;
    return javaScriptOwned(new QmlSpatialReference(impl->spatialReference(), nullptr));
}

QString QmlLayer::layerId() const
{
    const auto *impl = rtLayerImpl();
    return impl ? impl->layerId() : QString();
}

void QmlLayer::setLayerId(const QString &layerId)
{
    auto *impl = rtLayerImpl();
    if (!impl || impl->layerId() == layerId)
        return;
    impl->setLayerId(layerId);
    emit layerIdChanged();
}

double QmlLayer::minScale() const
{
    const auto *impl = rtLayerImpl();
    // A null layer reads as 0.0. Setting 0.0 on such a wrapper still has no effect, as the setter
    // returns on null first.
    return impl ? impl->minScale() : 0.0;
}

void QmlLayer::setMinScale(double minScale)
{
    auto *impl = rtLayerImpl();
    // A NaN never equals itself, so it always counts as a change.
    if (!impl || !(impl->minScale() != minScale))
        return;
    impl->setMinScale(minScale);
    emit minScaleChanged();
}

double QmlLayer::maxScale() const
{
    const auto *impl = rtLayerImpl();
    return impl ? impl->maxScale() : 0.0;
}

void QmlLayer::setMaxScale(double maxScale)
{
    auto *impl = rtLayerImpl();
    // Written as "not different" for the same NaN reason as in setMinScale(): going from 5000 to
    // 5000 returns here, while NaN to NaN goes on and emits.
    if (!impl || !(impl->maxScale() != maxScale))
        return;
    impl->setMaxScale(maxScale);
    emit maxScaleChanged();
}

float QmlLayer::opacity() const
{
    const auto *impl = rtLayerImpl();
    // The fallback is fully opaque, unlike the zero used for the scales.
    return impl ? impl->opacity() : 1.0f;
}

void QmlLayer::setOpacity(float opacity)
{
    auto *impl = rtLayerImpl();
    // An exact comparison works because the argument is already a float. QML's 0.3 is rounded to
    // the nearest float at each call, so setting it twice emits once, provided the core gives back
    // the float it was given.
    if (!impl || !(impl->opacity() != opacity))
        return;
    impl->setOpacity(opacity);
    emit opacityChanged();
}

bool QmlLayer::identifyEnabled() const
{
    const auto *impl = rtLayerImpl();
    return impl && impl->identifyEnabled();
}

QmlError *QmlLayer::loadError() const
{
    const auto *impl = rtLayerImpl();
    if (!impl || !impl->loadError())
        return nullptr;
    return javaScriptOwned(new QmlError(impl->loadError(), nullptr));
}

bool QmlLayer::refuseWhenLoaded(const char *function, const QString &message)
{
    // The helper makes the decision and reports it; a setter that gets true has to return without
    // touching the core.
    return QmlLoadableHelper::refuseWhenLoaded(this, QML_LAYER(), function, message);
}

using LayerList = QList<std::shared_ptr<QGVImpl::LayerImpl>>;

int QmlLayer::listCount(QQmlListProperty<QmlLayer> *list)
{
    // The data pointer is untyped, so whoever builds the list property must point it at a
    // LayerList that outlives the property; the other list functions make the same cast.
    return static_cast<LayerList *>(list->data)->size();
}

QmlLayer *QmlLayer::listAt(QQmlListProperty<QmlLayer> *list, int index)
{
    const auto *layers = static_cast<LayerList *>(list->data);
    // QList::at() checks its index only by an assertion, so the range is tested here. With three
    // layers, indexes 0 to 2 give a wrapper, while -1 and 3 give null.
    if (index < 0 || index >= layers->size())
        return nullptr;
    // Going through the factory means that reading one index twice gives the same object as long
    // as its wrapper lives.
    return QmlLayerFactory::create(layers->at(index));
}

void QmlLayer::listAppend(QQmlListProperty<QmlLayer> *list, QmlLayer *layer)
{
    // Only the core layer is stored. The list therefore does not keep the wrapper alive, and a
    // later read may build a new one for the same layer.
    if (layer)
        static_cast<LayerList *>(list->data)->append(layer->rtLayerImplSP());
}

void QmlLayer::listClear(QQmlListProperty<QmlLayer> *list)
{
    // Releases the list's references only; a core layer that a wrapper or another owner still
    // holds lives on.
    static_cast<LayerList *>(list->data)->clear();
}

namespace {

template<typename Wrapper>
QmlLayer *adopt(const std::shared_ptr<QGVImpl::LayerImpl> &impl)
{
    // Built without a parent because the QML engine does not collect an object that has one. The
    // QmlLayer constructor registers the new wrapper, so the next create() for this layer can find
    // it. A class used here needs a constructor taking the core layer and a parent.
    auto *layer = new Wrapper(impl, nullptr);
    return javaScriptOwned(layer);
}

} // namespace

QmlLayer *QmlLayerFactory::create(const std::shared_ptr<QGVImpl::LayerImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::LayerType;
    const Type type = impl->layerType();
    // Kinds whose wrappers are not built yet answer null, like the types no wrapper stands for (the plain
    // image tiled and service image tiled layers reach QML only as the objects QML made).
    switch (type) {
    // A new kind must be added to both switches. Listed only here it would become a
    // QmlUnknownLayer; listed only below it would never be reached.
    case Type::LayerTypeUnknownLayer:
    case Type::LayerTypeUnsupportedLayer:
    case Type::LayerTypeTerrikMapImageLayer:
    case Type::LayerTypeTerrikTiledLayer:
    case Type::LayerTypeFeatureLayer:
    case Type::LayerTypeRasterLayer:
    case Type::LayerTypeKMLLayer:
    case Type::LayerTypeMobileBasemapLayer:
    case Type::LayerTypeWebTiledLayer:
    case Type::LayerTypeOpenStreetMapLayer:
    case Type::LayerTypeWmsLayer:
    case Type::LayerTypeWmtsLayer:
    case Type::LayerTypeEncLayer:
    case Type::LayerTypeBingMapsLayer:
    case Type::LayerTypeFeatureCollectionLayer:
    case Type::LayerTypeTerrikSceneLayer:
    case Type::LayerTypeTerrikVectorTiledLayer:
        break;
    // Leaves before the lookup of a live wrapper, so a kind outside the list gives null even if a
    // wrapper of it exists.
    default:
        return nullptr;
    }
    // The lookup must come before any construction, since a second wrapper would call setOuter()
    // on the same core layer and break the rule of one wrapper per layer. The qobject_cast gives
    // null when there is no registered object or it is not a QmlLayer, and then a new one is made
    // below.
    if (auto *existing = qobject_cast<QmlLayer *>(QmlObject::liveOuter(impl)))
        return existing;
    switch (type) {
    case Type::LayerTypeUnsupportedLayer:
        return adopt<QmlUnsupportedLayer>(impl);
    case Type::LayerTypeTerrikMapImageLayer:
        return adopt<QmlTerrikMapImageLayer>(impl);
    case Type::LayerTypeTerrikTiledLayer:
        return adopt<QmlTerrikTiledLayer>(impl);
    case Type::LayerTypeFeatureLayer:
        return adopt<QmlFeatureLayer>(impl);
    case Type::LayerTypeRasterLayer:
        return adopt<QmlRasterLayer>(impl);
    case Type::LayerTypeKMLLayer:
        return adopt<QmlKmlLayer>(impl);
    case Type::LayerTypeMobileBasemapLayer:
        return adopt<QmlMobileBasemapLayer>(impl);
    case Type::LayerTypeWebTiledLayer:
        return adopt<QmlWebTiledLayer>(impl);
    case Type::LayerTypeOpenStreetMapLayer:
        return adopt<QmlOpenStreetMapLayer>(impl);
    case Type::LayerTypeWmsLayer:
        return adopt<QmlWmsLayer>(impl);
    case Type::LayerTypeWmtsLayer:
        return adopt<QmlWmtsLayer>(impl);
    case Type::LayerTypeEncLayer:
        return adopt<QmlEncLayer>(impl);
    case Type::LayerTypeBingMapsLayer:
        return adopt<QmlBingMapsLayer>(impl);
    case Type::LayerTypeFeatureCollectionLayer:
        return adopt<QmlFeatureCollectionLayer>(impl);
    case Type::LayerTypeTerrikSceneLayer:
        return adopt<QmlTerrikSceneLayer>(impl);
    case Type::LayerTypeTerrikVectorTiledLayer:
        return adopt<QmlTerrikVectorTiledLayer>(impl);
    // Reached only for LayerTypeUnknownLayer: each other kind let through by the first switch has
    // its own case above.
    default:
        return adopt<QmlUnknownLayer>(impl);
    }
}

QmlLayerContent *QmlLayerContentFactory::create(const std::shared_ptr<QGVImpl::LayerContentImpl> &impl)
{
    // A layer's answer is final, even if it is null because no wrapper stands for its kind; the
    // sublayer casts below are tried only for content that is not a layer. A null input fails each
    // cast and so ends in the null at the bottom.
    if (auto layer = std::dynamic_pointer_cast<QGVImpl::LayerImpl>(impl))
        return QmlLayerFactory::create(layer);
    if (auto sublayer = std::dynamic_pointer_cast<QGVImpl::TerrikSublayerImpl>(impl))
        return QmlTerrikSublayerFactory::create(sublayer);
    if (auto sublayer = std::dynamic_pointer_cast<QGVImpl::WmsSublayerImpl>(impl))
        return QmlWmsSublayer::wrap(sublayer);
    return nullptr;
}

QmlUnknownLayer::QmlUnknownLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlUnknownLayer::~QmlUnknownLayer() = default;

QmlUnsupportedLayer::QmlUnsupportedLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlUnsupportedLayer::~QmlUnsupportedLayer() = default;
