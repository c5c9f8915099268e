/*
 * Puts core raster renderers in front of QML: a wrapper holds one shared core renderer, its
 * getters read straight from that object, and its setters write to it and then signal. The pointer
 * is stored under the general renderer type, so subclasses cast it back to their own kind at each
 * call and answer empty, false or null when the cast fails. Children declared inside a renderer
 * arrive at its objectAppend, which gives a recognised type to the matching setter and then passes
 * the child to the base class. The factory works in the other direction and picks the wrapper
 * class from the core renderer's type.
 */
#include "QmlRasterRenderer.h"

#include "ColorRampImpl.h"
#include "CreateModeOneToOne.h"
#include "QmlColorRamp.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRasterRenderers.h"
#include "QmlStretchParameters.h"
#include "RasterRendererImpl.h"
#include "StretchParametersImpl.h"

using namespace QGVImpl;

QmlRasterRenderer::QmlRasterRenderer(const std::shared_ptr<RasterRendererImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRasterRenderer::~QmlRasterRenderer() = default;

const ObjectImpl *QmlRasterRenderer::rtObject() const
{
    return rtRasterRendererImpl();
}

ObjectImpl *QmlRasterRenderer::rtObject()
{
    return rtRasterRendererImpl();
}

std::shared_ptr<ObjectImpl> QmlRasterRenderer::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::RasterRendererType QmlRasterRenderer::rendererType() const
{
    // The cast keeps the number, so the QML enum and the core enum must agree value for value.
    // Without a core renderer the answer is the plain raster type.
    return m_impl ? QmlEnums::RasterRendererType(m_impl->rendererType())
                  : QmlEnums::RasterRendererType::RasterRendererTypeRasterRenderer;
}

QmlBaseStretchRenderer::QmlBaseStretchRenderer(
    const std::shared_ptr<BaseStretchRendererImpl> &impl, QObject *parent)
    : QmlRasterRenderer(impl, parent)
{ }

QmlBaseStretchRenderer::~QmlBaseStretchRenderer() = default;

BaseStretchRendererImpl *QmlBaseStretchRenderer::rtBaseStretchRendererImpl() const
{
    // Null both when there is no core renderer and when it is of another kind, so callers test the
    // result before use.
    return dynamic_cast<BaseStretchRendererImpl *>(rtRasterRendererImplSP().get());
}

std::shared_ptr<BaseStretchRendererImpl> QmlBaseStretchRenderer::rtBaseStretchRendererImplSP() const
{
    // Shares ownership with the pointer in the base class, unlike the raw variant, which is valid
    // only while some owner remains.
    return std::dynamic_pointer_cast<BaseStretchRendererImpl>(rtRasterRendererImplSP());
}

QList<double> QmlBaseStretchRenderer::gammas() const
{
    const auto *impl = rtBaseStretchRendererImpl();
    return impl ? impl->gammas() : QList<double>();
}

void QmlBaseStretchRenderer::setGammas(const QList<double> &gammas)
{
    auto *impl = rtBaseStretchRendererImpl();
    // Equal values end here without a write or a signal, so a binding that writes back what it has
    // just read does not set itself off again.
    if (!impl || QmlStretchParameters::sameValues(impl->gammas(), gammas))
        return;
    impl->setGammas(gammas);
    emit gammasChanged();
}

bool QmlBaseStretchRenderer::estimateStatistics() const
{
    const auto *impl = rtBaseStretchRendererImpl();
    return impl && impl->isEstimateStatistics();
}

void QmlBaseStretchRenderer::setEstimateStatistics(bool estimate)
{
    auto *impl = rtBaseStretchRendererImpl();
    if (!impl || impl->isEstimateStatistics() == estimate)
        return;
    impl->setEstimateStatistics(estimate);
    emit estimateStatisticsChanged();
}

QmlStretchParameters *QmlBaseStretchRenderer::stretchParameters() const
{
    const auto *impl = rtBaseStretchRendererImpl();
    return impl ? QmlStretchParametersFactory::create(impl->stretchParameters()) : nullptr;
}

void QmlBaseStretchRenderer::setStretchParameters(QmlStretchParameters *parameters)
{
    // There is no comparison with the current parameters: assigning the same object again still
    // writes and signals. Null hands the core renderer a null pointer.
    if (auto *impl = rtBaseStretchRendererImpl())
        impl->setStretchParameters(parameters ? parameters->rtStretchParametersImplSP() : nullptr);
    emit stretchParametersChanged();
}

QQmlListProperty<QObject> QmlBaseStretchRenderer::objects()
{
    // The append callback is static and receives only the list, so `this` is passed as the list's
    // object for it to find the renderer again. Subclasses that take other children define their
    // own objects() with their own callback.
    return QQmlListProperty<QObject>(this, nullptr, &QmlBaseStretchRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlBaseStretchRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    if (auto *renderer = qobject_cast<QmlBaseStretchRenderer *>(list->object)) {
        if (auto *parameters = qobject_cast<QmlStretchParameters *>(object))
            renderer->setStretchParameters(parameters);
    }
    // Reached by every non-null child, whether or not the renderer has used it, so taking the
    // parameters does not keep them out of the base handling.
    QmlObject::objectAppend(list, object);
}

QmlStretchRenderer::QmlStretchRenderer(QObject *parent)
    : QmlStretchRenderer(std::make_shared<StretchRendererImpl>(), parent)
{ }

QmlStretchRenderer::QmlStretchRenderer(const std::shared_ptr<StretchRendererImpl> &impl, QObject *parent)
    : QmlBaseStretchRenderer(impl, parent)
{ }

QmlStretchRenderer::~QmlStretchRenderer() = default;

StretchRendererImpl *QmlStretchRenderer::rtStretchRendererImpl() const
{
    return dynamic_cast<StretchRendererImpl *>(rtRasterRendererImplSP().get());
}

QmlColorRamp *QmlStretchRenderer::colorRamp() const
{
    const auto *impl = rtStretchRendererImpl();
    // Goes through the one-to-one lookup, whereas stretchParameters() uses a factory.
    return impl ? CreateModeOneToOne::wrapperFor<QmlColorRamp>(impl->colorRamp()) : nullptr;
}

void QmlStretchRenderer::setColorRamp(QmlColorRamp *ramp)
{
    if (auto *impl = rtStretchRendererImpl())
        impl->setColorRamp(ramp ? ramp->rtColorRampImplSP() : nullptr);
    emit colorRampChanged();
}

QQmlListProperty<QObject> QmlStretchRenderer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlStretchRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlStretchRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    if (auto *renderer = qobject_cast<QmlStretchRenderer *>(list->object)) {
        if (auto *ramp = qobject_cast<QmlColorRamp *>(object))
            renderer->setColorRamp(ramp);
    }
    // Goes to the stretch level and not straight to QmlObject, so stretch parameters declared here
    // are recognised too. A colour ramp is used above, matches nothing at that level and simply
    // passes through it.
    QmlBaseStretchRenderer::objectAppend(list, object);
}

// The reported type chooses the case and the cast then confirms it. A renderer that reports the
// blend type but is not a BlendRendererImpl gives null, not a wrapper whose casts would all fail.
// Wrappers are made without a parent, because the script engine is to own them.
QmlRasterRenderer *QmlRasterRendererFactory::create(const std::shared_ptr<RasterRendererImpl> &renderer)
{
    if (!renderer)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::RasterRendererType;
    switch (renderer->rendererType()) {
    case Type::RasterRendererTypeStretchRenderer:
        if (auto stretch = std::dynamic_pointer_cast<StretchRendererImpl>(renderer))
            return javaScriptOwned(new QmlStretchRenderer(stretch, nullptr));
        return nullptr;
    case Type::RasterRendererTypeBlendRenderer:
        if (auto blend = std::dynamic_pointer_cast<BlendRendererImpl>(renderer))
            return javaScriptOwned(new QmlBlendRenderer(blend, nullptr));
        return nullptr;
    case Type::RasterRendererTypeColormapRenderer:
        if (auto colormap = std::dynamic_pointer_cast<ColormapRendererImpl>(renderer))
            return javaScriptOwned(new QmlColormapRenderer(colormap, nullptr));
        return nullptr;
    case Type::RasterRendererTypeHillshadeRenderer:
        if (auto hillshade = std::dynamic_pointer_cast<HillshadeRendererImpl>(renderer))
            return javaScriptOwned(new QmlHillshadeRenderer(hillshade, nullptr));
        return nullptr;
    case Type::RasterRendererTypeRgbRenderer:
        if (auto rgb = std::dynamic_pointer_cast<RGBRendererImpl>(renderer))
            return javaScriptOwned(new QmlRGBRenderer(rgb, nullptr));
        return nullptr;
    default:
        // A plain raster renderer has no wrapper.
        return nullptr;
    }
}
