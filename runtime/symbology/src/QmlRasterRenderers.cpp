/*
 * Implements the colormap wrapper and the colormap, hillshade, blend and RGB renderer wrappers
 * over shared core objects. Getters cast the stored core renderer to their kind and fall back to a
 * neutral value if that fails; most setters of plain values compare first and signal only on a
 * change, while setters that take an object signal on each accepted assignment. Colormaps and
 * rasters can replace their core object later, so the renderers using them connect to
 * objectChanged and pass the new core object on. Blend and RGB renderers also route children
 * declared in QML to those same setters.
 */
#include "QmlRasterRenderers.h"

#include "ColorRampImpl.h"
#include "ColormapImpl.h"
#include "QmlColorRamp.h"
#include "QmlRaster.h"
#include "QmlRasterFactory.h"
#include "QmlStretchParameters.h"
#include "RasterImpl.h"
#include "RasterRendererImpl.h"

#include <QColor>

#include <cmath>

using namespace QGVImpl;

namespace {

// A changed plain double: NaN on either side always counts as a change.
bool rendererDoubleChanged(double current, double value)
{
    // Comparing with == and negating makes NaN count as changed, since NaN equals nothing, itself
    // included. Going from 45 to 45 is no change, nor is 0.0 to -0.0, but NaN to NaN is.
    return !(current == value);
}

// The raster's own wrapper when it has one (any raster kind), else the factory's.
QmlRaster *rendererRasterWrapper(const std::shared_ptr<RasterImpl> &raster)
{
    if (!raster)
        return nullptr;
    // The cast also gives null when the live outer object is not a QmlRaster, and the raster then
    // goes to the factory as if it had none.
    if (auto *existing = qobject_cast<QmlRaster *>(QmlObject::liveOuter(raster)))
        return existing;
    return QmlRasterFactory::create(raster);
}

} // namespace

// Colormap

QmlColormap::QmlColormap(QObject *parent)
    : QmlColormap(ColormapImpl::create({}), parent)
{ }

QmlColormap::QmlColormap(const std::shared_ptr<ColormapImpl> &impl, QObject *parent)
    : QmlObject(parent)
{
    // Goes through adopt instead of the initialiser list, so that the core object also learns
    // which wrapper stands for it.
    adopt(impl);
}

QmlColormap::~QmlColormap() = default;

// Both the constructor and setColors change the core object here, which keeps the pointer and the
// link back to this wrapper in step. A null is stored as it is and has no link to set.
void QmlColormap::adopt(const std::shared_ptr<ColormapImpl> &impl)
{
    m_impl = impl;
    if (m_impl)
        m_impl->setOuter(this);
}

std::shared_ptr<ObjectImpl> QmlColormap::rtObjectImplSP() const
{
    return m_impl;
}

void QmlColormap::setColors(const QVariantList &colors)
{
    // An empty list is ignored: the core colormap, the stored list and the signals all stay as
    // they were, so assigning [] does not clear the colours.
    if (colors.isEmpty())
        return;
    // Stored as given, before conversion, so a colour written as the text "red" reads back as that
    // text.
    m_colors = colors;
    QList<QColor> list;
    for (const QVariant &value : colors) {
        if (value.userType() == QMetaType::QColor) {
            list.append(value.value<QColor>());
            continue;
        }
        // Names and "#rrggbb" texts convert; anything else keeps its place as an invalid colour.
        QVariant converted = value;
        // convert() changes the variant in place, hence the copy of the const element. The
        // position is the cell value, so a failed entry must not be skipped: "red", "nope", "blue"
        // gives red at 0, an invalid colour at 1 and blue at 2. Dropping the middle one would move
        // blue to 1.
        list.append(converted.convert(QMetaType::QColor) ? converted.value<QColor>() : QColor());
    }
    // The new core object is in place before either signal, so handlers that read the wrapper get
    // the new colormap. objectChanged is the signal QmlColormapRenderer listens to for its own
    // update.
    adopt(ColormapImpl::create(list));
    emit colorsChanged();
    emit objectChanged();
}

// Colormap renderer

QmlColormapRenderer::QmlColormapRenderer(QObject *parent)
    : QmlColormapRenderer(std::make_shared<ColormapRendererImpl>(), parent)
{ }

QmlColormapRenderer::QmlColormapRenderer(const std::shared_ptr<ColormapRendererImpl> &impl, QObject *parent)
    : QmlRasterRenderer(impl, parent)
{ }

QmlColormapRenderer::~QmlColormapRenderer() = default;

ColormapRendererImpl *QmlColormapRenderer::rtColormapRendererImpl() const
{
    // Null when the core renderer is missing or of another kind; the methods below test for that.
    return dynamic_cast<ColormapRendererImpl *>(rtRasterRendererImplSP().get());
}

QmlColormap *QmlColormapRenderer::colormap() const
{
    const auto *impl = rtColormapRendererImpl();
    return impl ? CreateModeOneToOne::wrapperFor<QmlColormap>(impl->colormap()) : nullptr;
}

void QmlColormapRenderer::setColormap(QmlColormap *colormap)
{
    // The old watch goes first, even when the new colormap is null. Otherwise a later change to
    // the old colormap would put its core object back into this renderer.
    if (m_colormapWatch)
        disconnect(m_colormapWatch);
    auto *impl = rtColormapRendererImpl();
    if (colormap) {
        // The lambda runs on this colormap's own signal, and Qt removes the connection when the
        // sender or the context object `this` is destroyed, so both captured pointers refer to
        // living objects when it runs. It updates the core renderer without colormapChanged,
        // because the assigned wrapper is still the same one.
        m_colormapWatch = connect(colormap, &QmlObject::objectChanged, this, [this, colormap] {
            if (auto *renderer = rtColormapRendererImpl())
                renderer->setColormap(colormap->rtColormapImplSP());
        });
    }
    // The connection covers later replacements only, so the present core colormap has to be passed
    // on here. Null removes the colormap from the core renderer.
    if (impl)
        impl->setColormap(colormap ? colormap->rtColormapImplSP() : nullptr);
    emit colormapChanged();
}

// Hillshade renderer

QmlHillshadeRenderer::QmlHillshadeRenderer(QObject *parent)
    : QmlHillshadeRenderer(std::make_shared<HillshadeRendererImpl>(), parent)
{ }

QmlHillshadeRenderer::QmlHillshadeRenderer(
    const std::shared_ptr<HillshadeRendererImpl> &impl, QObject *parent)
    : QmlRasterRenderer(impl, parent)
{ }

QmlHillshadeRenderer::~QmlHillshadeRenderer() = default;

HillshadeRendererImpl *QmlHillshadeRenderer::rtHillshadeRendererImpl() const
{
    return dynamic_cast<HillshadeRendererImpl *>(rtRasterRendererImplSP().get());
}

std::shared_ptr<HillshadeRendererImpl> QmlHillshadeRenderer::rtHillshadeRendererImplSP() const
{
    // Shares ownership with the base class pointer; empty if the core renderer is not a hillshade
    // one.
    return std::dynamic_pointer_cast<HillshadeRendererImpl>(rtRasterRendererImplSP());
}

// Defines a getter and setter pair that forwards to core methods of the same names. The getter
// answers NaN without a core renderer, and the setter then does nothing. Otherwise it writes and
// signals only if the value differs: altitude 45 set to 45 returns early, 45 set to 30 writes and
// emits altitudeChanged, and NaN writes and emits each time.
#define HILLSHADE_DOUBLE(getter, setter, signal)                                                             \
    double QmlHillshadeRenderer::getter() const                                                              \
    {                                                                                                        \
        const auto *impl = rtHillshadeRendererImpl();                                                        \
        return impl ? impl->getter() : std::nan("");                                                         \
    }                                                                                                        \
    void QmlHillshadeRenderer::setter(double value)                                                          \
    {                                                                                                        \
        auto *impl = rtHillshadeRendererImpl();                                                              \
        if (!impl || !rendererDoubleChanged(impl->getter(), value))                                          \
            return;                                                                                          \
        impl->setter(value);                                                                                 \
        emit signal();                                                                                       \
    }

HILLSHADE_DOUBLE(altitude, setAltitude, altitudeChanged)
HILLSHADE_DOUBLE(azimuth, setAzimuth, azimuthChanged)
HILLSHADE_DOUBLE(pixelSizeFactor, setPixelSizeFactor, pixelSizeFactorChanged)
HILLSHADE_DOUBLE(pixelSizePower, setPixelSizePower, pixelSizePowerChanged)
HILLSHADE_DOUBLE(zFactor, setZFactor, zFactorChanged)

#undef HILLSHADE_DOUBLE

int QmlHillshadeRenderer::outputBitDepth() const
{
    const auto *impl = rtHillshadeRendererImpl();
    // Zero stands for a missing core renderer here, as an int has no NaN to use.
    return impl ? impl->outputBitDepth() : 0;
}

void QmlHillshadeRenderer::setOutputBitDepth(int value)
{
    auto *impl = rtHillshadeRendererImpl();
    if (!impl || impl->outputBitDepth() == value)
        return;
    impl->setOutputBitDepth(value);
    emit outputBitDepthChanged();
}

QmlEnums::SlopeType QmlHillshadeRenderer::slopeType() const
{
    const auto *impl = rtHillshadeRendererImpl();
    return impl ? QmlEnums::SlopeType(impl->slopeType()) : QmlEnums::SlopeType::SlopeTypeNone;
}

void QmlHillshadeRenderer::setSlopeType(QmlEnums::SlopeType value)
{
    auto *impl = rtHillshadeRendererImpl();
    // Compares through the getter, so both sides are the QML enum. The write below casts back to
    // the core enum, which relies on both enums using the same numbers.
    if (!impl || slopeType() == value)
        return;
    impl->setSlopeType(Qelvo::TerrikRuntime::SlopeType(value));
    emit slopeTypeChanged();
}

// Blend renderer

QmlBlendRenderer::QmlBlendRenderer(QObject *parent)
    : QmlBlendRenderer(std::make_shared<BlendRendererImpl>(), parent)
{ }

// The blend core object is also a hillshade core object, so the inherited altitude, azimuth, slope
// and other properties work on this same renderer.
QmlBlendRenderer::QmlBlendRenderer(const std::shared_ptr<BlendRendererImpl> &impl, QObject *parent)
    : QmlHillshadeRenderer(impl, parent)
{ }

QmlBlendRenderer::~QmlBlendRenderer() = default;

BlendRendererImpl *QmlBlendRenderer::rtBlendRendererImpl() const
{
    return dynamic_cast<BlendRendererImpl *>(rtRasterRendererImplSP().get());
}

QmlRaster *QmlBlendRenderer::elevationRaster() const
{
    const auto *impl = rtBlendRendererImpl();
    // Gives back the raster's existing wrapper if it is alive, so a raster set from QML normally
    // reads back as the object that was assigned.
    return impl ? rendererRasterWrapper(impl->elevationRaster()) : nullptr;
}

void QmlBlendRenderer::setElevationRaster(QmlRaster *raster)
{
    if (!raster)
        return;
    // Only one raster is followed at a time. Without the disconnect, the previous raster could
    // overwrite the new one when it replaces its core object.
    if (m_elevationWatch)
        disconnect(m_elevationWatch);
    // Unlike the colormap watch, this one also signals, so bindings on elevationRaster are
    // evaluated again once the raster has a new core object.
    m_elevationWatch = connect(raster, &QmlObject::objectChanged, this, [this, raster] {
        if (auto *impl = rtBlendRendererImpl())
            impl->setElevationRaster(raster->rtRasterImplSP());
        emit elevationRasterChanged();
    });
    // Passes on the core raster as it is now; the watch above acts only on later replacements.
    if (auto *impl = rtBlendRendererImpl())
        impl->setElevationRaster(raster->rtRasterImplSP());
    emit elevationRasterChanged();
}

// The list counterpart of HILLSHADE_DOUBLE: an empty list without a core renderer, and a write
// with a signal only when sameValues finds a difference from the current list.
#define BLEND_LIST(getter, setter, signal)                                                                   \
    QList<double> QmlBlendRenderer::getter() const                                                           \
    {                                                                                                        \
        const auto *impl = rtBlendRendererImpl();                                                            \
        return impl ? impl->getter() : QList<double>();                                                      \
    }                                                                                                        \
    void QmlBlendRenderer::setter(const QList<double> &values)                                               \
    {                                                                                                        \
        auto *impl = rtBlendRendererImpl();                                                                  \
        if (!impl || QmlStretchParameters::sameValues(impl->getter(), values))                               \
            return;                                                                                          \
        impl->setter(values);                                                                                \
        emit signal();                                                                                       \
    }

// Gammas are defined here as well, because this class derives from the hillshade renderer and does
// not inherit the ones of QmlBaseStretchRenderer.
BLEND_LIST(gammas, setGammas, gammasChanged)
BLEND_LIST(outputMinValues, setOutputMinValues, outputMinValuesChanged)
BLEND_LIST(outputMaxValues, setOutputMaxValues, outputMaxValuesChanged)
BLEND_LIST(sourceMinValues, setSourceMinValues, sourceMinValuesChanged)
BLEND_LIST(sourceMaxValues, setSourceMaxValues, sourceMaxValuesChanged)
BLEND_LIST(noDataValues, setNoDataValues, noDataValuesChanged)

#undef BLEND_LIST

QmlColorRamp *QmlBlendRenderer::colorRamp() const
{
    const auto *impl = rtBlendRendererImpl();
    return impl ? CreateModeOneToOne::wrapperFor<QmlColorRamp>(impl->colorRamp()) : nullptr;
}

void QmlBlendRenderer::setColorRamp(QmlColorRamp *ramp)
{
    // Null hands over a null ramp. The signal below follows each assignment, even of the same
    // ramp, as no comparison is made.
    if (auto *impl = rtBlendRendererImpl())
        impl->setColorRamp(ramp ? ramp->rtColorRampImplSP() : nullptr);
    emit colorRampChanged();
}

QQmlListProperty<QObject> QmlBlendRenderer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlBlendRenderer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlBlendRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    if (auto *renderer = qobject_cast<QmlBlendRenderer *>(list->object)) {
        // A child goes to at most one setter. If several rasters are declared, each replaces the
        // one before, so the last one stays as the elevation raster.
        if (auto *raster = qobject_cast<QmlRaster *>(object))
            renderer->setElevationRaster(raster);
        else if (auto *ramp = qobject_cast<QmlColorRamp *>(object))
            renderer->setColorRamp(ramp);
    }
    // Goes straight to QmlObject, since the hillshade class between them has no child handling of
    // its own.
    QmlObject::objectAppend(list, object);
}

// RGB renderer

QmlRGBRenderer::QmlRGBRenderer(QObject *parent)
    : QmlRGBRenderer(std::make_shared<RGBRendererImpl>(), parent)
{ }

QmlRGBRenderer::QmlRGBRenderer(const std::shared_ptr<RGBRendererImpl> &impl, QObject *parent)
    : QmlBaseStretchRenderer(impl, parent)
{ }

QmlRGBRenderer::~QmlRGBRenderer() = default;

RGBRendererImpl *QmlRGBRenderer::rtRGBRendererImpl() const
{
    return dynamic_cast<RGBRendererImpl *>(rtRasterRendererImplSP().get());
}

QList<int> QmlRGBRenderer::bandIndexes() const
{
    const auto *impl = rtRGBRendererImpl();
    return impl ? impl->bandIndexes() : QList<int>();
}

void QmlRGBRenderer::setBandIndexes(const QList<int> &indexes)
{
    auto *impl = rtRGBRendererImpl();
    // The list comparison is exact and depends on order, so changing 0, 1, 2 to 2, 1, 0 is a
    // change and is written.
    if (!impl || impl->bandIndexes() == indexes)
        return;
    impl->setBandIndexes(indexes);
    emit bandIndexesChanged();
}

QList<double> QmlRGBRenderer::weights() const
{
    const auto *impl = rtRGBRendererImpl();
    return impl ? impl->weights() : QList<double>();
}

void QmlRGBRenderer::setWeights(const QList<double> &weights)
{
    auto *impl = rtRGBRendererImpl();
    // Uses the same list comparison as the gammas, so an equal list neither reaches the core
    // renderer nor signals.
    if (!impl || QmlStretchParameters::sameValues(impl->weights(), weights))
        return;
    impl->setWeights(weights);
    emit weightsChanged();
}

QmlRaster *QmlRGBRenderer::panchromaticRaster() const
{
    const auto *impl = rtRGBRendererImpl();
    return impl ? rendererRasterWrapper(impl->panchromaticRaster()) : nullptr;
}

void QmlRGBRenderer::setPanchromaticRaster(QmlRaster *raster)
{
    // Returns before the watch is touched, so after a null the current raster stays set and is
    // still followed.
    if (!raster)
        return;
    if (m_panchromaticWatch)
        disconnect(m_panchromaticWatch);
    // Follows the raster when it replaces its core object, in the same way as the elevation raster
    // of the blend renderer, with a signal each time.
    m_panchromaticWatch = connect(raster, &QmlObject::objectChanged, this, [this, raster] {
        if (auto *impl = rtRGBRendererImpl())
            impl->setPanchromaticRaster(raster->rtRasterImplSP());
        emit panchromaticRasterChanged();
    });
    if (auto *impl = rtRGBRendererImpl())
        impl->setPanchromaticRaster(raster->rtRasterImplSP());
    emit panchromaticRasterChanged();
}

QmlEnums::PansharpenType QmlRGBRenderer::pansharpenType() const
{
    const auto *impl = rtRGBRendererImpl();
    return impl ? QmlEnums::PansharpenType(impl->pansharpenType())
                : QmlEnums::PansharpenType::PansharpenTypeNone;
}

void QmlRGBRenderer::setPansharpenType(QmlEnums::PansharpenType type)
{
    auto *impl = rtRGBRendererImpl();
    // The getter's value is already the QML enum, so it compares directly with the argument; the
    // cast back to the core enum comes with the write.
    if (!impl || pansharpenType() == type)
        return;
    impl->setPansharpenType(Qelvo::TerrikRuntime::PansharpenType(type));
    emit pansharpenTypeChanged();
}

QQmlListProperty<QObject> QmlRGBRenderer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlRGBRenderer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlRGBRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    if (auto *renderer = qobject_cast<QmlRGBRenderer *>(list->object)) {
        if (auto *raster = qobject_cast<QmlRaster *>(object))
            renderer->setPanchromaticRaster(raster);
    }
    // Continues at the stretch level, where stretch parameters are picked out. A raster has been
    // used above and matches nothing there.
    QmlBaseStretchRenderer::objectAppend(list, object);
}
