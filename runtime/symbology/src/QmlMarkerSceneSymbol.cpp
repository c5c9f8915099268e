/*
 * Implements the QML side of 3D marker symbols and of the simple shapes built on them. No value is
 * kept in the wrapper: getters cast the core symbol to the class they need and fall back to a
 * fixed default when the cast fails. Setters skip equal values, write to the core, then signal, so
 * a handler reads the new value. The simple shape class adds a style to the same scheme and
 * extends the chain of change signals.
 */
#include "QmlMarkerSceneSymbol.h"

#include "MarkerSceneSymbolImpl.h"

#include <QtNumeric>

using QGVImpl::MarkerSceneSymbolImpl;
using QGVImpl::SimpleMarkerSceneSymbolImpl;

QmlMarkerSceneSymbol::QmlMarkerSceneSymbol(
    const std::shared_ptr<MarkerSceneSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlMarkerSceneSymbol::~QmlMarkerSceneSymbol() = default;

const MarkerSceneSymbolImpl *QmlMarkerSceneSymbol::rtMarkerSceneSymbolImpl() const
{
    // Cast on each call, not cached, because writing JSON may replace the core symbol under this
    // wrapper.
    return rtSymbolImplAs<MarkerSceneSymbolImpl>();
}

MarkerSceneSymbolImpl *QmlMarkerSceneSymbol::rtMarkerSceneSymbolImpl()
{
    return rtSymbolImplAs<MarkerSceneSymbolImpl>();
}

std::shared_ptr<MarkerSceneSymbolImpl> QmlMarkerSceneSymbol::rtMarkerSceneSymbolImplSP() const
{
    // Use this form to keep the core symbol alive beyond the call; it yields null where the raw
    // pointer form would.
    return std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<MarkerSceneSymbolImpl> QmlMarkerSceneSymbol::rtMarkerSceneSymbolImplSP()
{
    return std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(rtSymbolImplSP());
}

void QmlMarkerSceneSymbol::emitAllChanged()
{
    // The base signals go out first, then one for each property declared at this level, changed or
    // not. A new property needs its signal added here, or bindings on it stay stale after the core
    // symbol is replaced.
    QmlSymbol::emitAllChanged();
    emit anchorPositionChanged();
    emit colorChanged();
    emit depthChanged();
    emit headingChanged();
    emit heightChanged();
    emit pitchChanged();
    emit rollChanged();
    emit widthChanged();
}

QmlEnums::SceneSymbolAnchorPosition QmlMarkerSceneSymbol::anchorPosition() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    // The cast carries the number over unchanged, so the QML enum and the core enum must number
    // the positions alike.
    return impl ? QmlEnums::SceneSymbolAnchorPosition(impl->anchorPosition())
                : QmlEnums::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionBottom;
}

void QmlMarkerSceneSymbol::setAnchorPosition(QmlEnums::SceneSymbolAnchorPosition value)
{
    auto *impl = rtMarkerSceneSymbolImpl();
    // The value is converted to the core enum before comparing, so both sides have the same type.
    if (!impl || impl->anchorPosition() == Qelvo::TerrikRuntime::SceneSymbolAnchorPosition(value))
        return;
    impl->setAnchorPosition(Qelvo::TerrikRuntime::SceneSymbolAnchorPosition(value));
    emit anchorPositionChanged();
}

QColor QmlMarkerSceneSymbol::color() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    return impl ? impl->color() : QColor();
}

void QmlMarkerSceneSymbol::setColor(const QColor &value)
{
    auto *impl = rtMarkerSceneSymbolImpl();
    // QColor equality also compares the colour spec, so the same red given as RGB and as HSV
    // counts as a change.
    if (!impl || impl->color() == value)
        return;
    impl->setColor(value);
    emit colorChanged();
}

double QmlMarkerSceneSymbol::depth() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    // NaN marks a missing size and cannot be mistaken for a real depth of 0. It is unequal to
    // itself, so callers must test it with qIsNaN.
    return impl ? impl->depth() : qQNaN();
}

void QmlMarkerSceneSymbol::setDepth(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    if (!impl || impl->depth() == value)
        return;
    impl->setDepth(value);
    emit depthChanged();
}

float QmlMarkerSceneSymbol::heading() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    // Unlike the sizes, the angles fall back to 0, which cannot be told from a real heading of 0.
    return impl ? impl->heading() : 0.0f;
}

void QmlMarkerSceneSymbol::setHeading(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    // Angles are compared as plain numbers, with no wrapping: if the core holds 0, writing 360 is
    // passed on and signalled although the direction is the same.
    if (!impl || impl->heading() == value)
        return;
    impl->setHeading(value);
    emit headingChanged();
}

double QmlMarkerSceneSymbol::height() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    return impl ? impl->height() : qQNaN();
}

void QmlMarkerSceneSymbol::setHeight(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    // Only the height is written and signalled here; depth and width are not scaled along with it.
    if (!impl || impl->height() == value)
        return;
    impl->setHeight(value);
    emit heightChanged();
}

float QmlMarkerSceneSymbol::pitch() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    return impl ? impl->pitch() : 0.0f;
}

void QmlMarkerSceneSymbol::setPitch(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    if (!impl || impl->pitch() == value)
        return;
    impl->setPitch(value);
    emit pitchChanged();
}

float QmlMarkerSceneSymbol::roll() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    return impl ? impl->roll() : 0.0f;
}

void QmlMarkerSceneSymbol::setRoll(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    if (!impl || impl->roll() == value)
        return;
    impl->setRoll(value);
    emit rollChanged();
}

double QmlMarkerSceneSymbol::width() const
{
    const auto *impl = rtMarkerSceneSymbolImpl();
    return impl ? impl->width() : qQNaN();
}

void QmlMarkerSceneSymbol::setWidth(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtMarkerSceneSymbolImpl();
    if (!impl || impl->width() == value)
        return;
    impl->setWidth(value);
    emit widthChanged();
}

// Creates a core symbol with its own defaults and passes it to the constructor below, so both ways
// of construction share one path.
QmlSimpleMarkerSceneSymbol::QmlSimpleMarkerSceneSymbol(QObject *parent)
    : QmlSimpleMarkerSceneSymbol(std::make_shared<SimpleMarkerSceneSymbolImpl>(), parent)
{ }

QmlSimpleMarkerSceneSymbol::QmlSimpleMarkerSceneSymbol(
    const std::shared_ptr<SimpleMarkerSceneSymbolImpl> &impl, QObject *parent)
    : QmlMarkerSceneSymbol(impl, parent)
{ }

QmlSimpleMarkerSceneSymbol::~QmlSimpleMarkerSceneSymbol() = default;

const SimpleMarkerSceneSymbolImpl *QmlSimpleMarkerSceneSymbol::rtSimpleMarkerSceneSymbolImpl() const
{
    // A narrower cast than the base's: a marker scene symbol of another kind passes the base cast
    // but gives null here, so its size stays readable while style falls back.
    return rtSymbolImplAs<SimpleMarkerSceneSymbolImpl>();
}

SimpleMarkerSceneSymbolImpl *QmlSimpleMarkerSceneSymbol::rtSimpleMarkerSceneSymbolImpl()
{
    return rtSymbolImplAs<SimpleMarkerSceneSymbolImpl>();
}

std::shared_ptr<SimpleMarkerSceneSymbolImpl>
QmlSimpleMarkerSceneSymbol::rtSimpleMarkerSceneSymbolImplSP() const
{
    return std::dynamic_pointer_cast<SimpleMarkerSceneSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<SimpleMarkerSceneSymbolImpl> QmlSimpleMarkerSceneSymbol::rtSimpleMarkerSceneSymbolImplSP()
{
    return std::dynamic_pointer_cast<SimpleMarkerSceneSymbolImpl>(rtSymbolImplSP());
}

void QmlSimpleMarkerSceneSymbol::emitAllChanged()
{
    // Calls the direct base, which in turn calls QmlSymbol, so each level adds just its own
    // signals.
    QmlMarkerSceneSymbol::emitAllChanged();
    emit styleChanged();
}

QmlEnums::SimpleMarkerSceneSymbolStyle QmlSimpleMarkerSceneSymbol::style() const
{
    const auto *impl = rtSimpleMarkerSceneSymbolImpl();
    // Sphere is what style reads without a matching core symbol; it does not show that the core
    // holds a sphere.
    return impl ? QmlEnums::SimpleMarkerSceneSymbolStyle(impl->style())
                : QmlEnums::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleSphere;
}

void QmlSimpleMarkerSceneSymbol::setStyle(QmlEnums::SimpleMarkerSceneSymbolStyle style)
{
    auto *impl = rtSimpleMarkerSceneSymbolImpl();
    // Without a matching core symbol the write is dropped and no signal follows.
    if (!impl || impl->style() == Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle(style))
        return;
    impl->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle(style));
    emit styleChanged();
}
