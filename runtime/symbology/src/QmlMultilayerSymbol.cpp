/*
 * Forwards the properties of multilayer symbols to the core symbol held by the base class. Each
 * access fetches that symbol as the kind it needs and copes with getting null: a getter then
 * returns a placeholder and a setter does nothing. With a symbol present, a setter skips an equal
 * value, stores a new one and then signals. Nothing is cached here, so a getter reflects the core
 * symbol as it is at that moment.
 */
#include "QmlMultilayerSymbol.h"

#include "CompositeSymbolImpl.h"

#include <limits>

using QGVImpl::MultilayerPointSymbolImpl;
using QGVImpl::MultilayerPolylineSymbolImpl;
using QGVImpl::MultilayerSymbolImpl;

// Leaves the wrapper without a core symbol, hence the null tests throughout this file.
QmlMultilayerSymbol::QmlMultilayerSymbol(QObject *parent)
    : QmlSymbol(parent)
{ }

QmlMultilayerSymbol::QmlMultilayerSymbol(const std::shared_ptr<MultilayerSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlMultilayerSymbol::~QmlMultilayerSymbol() = default;

// The result can be null and must be tested before use. It does not own the symbol, so fetch it
// anew instead of keeping it across a change of the core symbol.
const MultilayerSymbolImpl *QmlMultilayerSymbol::rtMultilayerSymbolImpl() const
{
    return rtSymbolImplAs<MultilayerSymbolImpl>();
}

MultilayerSymbolImpl *QmlMultilayerSymbol::rtMultilayerSymbolImpl()
{
    return rtSymbolImplAs<MultilayerSymbolImpl>();
}

// The dynamic cast gives null both when there is no core symbol and when it is of another kind. A
// non-null result shares ownership with the wrapper.
std::shared_ptr<MultilayerSymbolImpl> QmlMultilayerSymbol::rtMultilayerSymbolImplSP() const
{
    return std::dynamic_pointer_cast<MultilayerSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<MultilayerSymbolImpl> QmlMultilayerSymbol::rtMultilayerSymbolImplSP()
{
    return std::dynamic_pointer_cast<MultilayerSymbolImpl>(rtSymbolImplSP());
}

// The invalid colour stands for "no symbol" and can be told from black with isValid().
QColor QmlMultilayerSymbol::color() const
{
    const auto *impl = rtMultilayerSymbolImpl();
    return impl ? impl->color() : QColor();
}

void QmlMultilayerSymbol::setColor(const QColor &color)
{
    auto *impl = rtMultilayerSymbolImpl();
    // QColor equality also compares the colour model, so red given as HSV differs from red held as
    // RGB and is stored and signalled.
    if (!impl || impl->color() == color)
        return;
    impl->setColor(color);
    emit colorChanged();
}

QmlMultilayerPointSymbol::QmlMultilayerPointSymbol(QObject *parent)
    : QmlMultilayerSymbol(parent)
{ }

QmlMultilayerPointSymbol::QmlMultilayerPointSymbol(
    const std::shared_ptr<MultilayerPointSymbolImpl> &impl, QObject *parent)
    : QmlMultilayerSymbol(impl, parent)
{ }

QmlMultilayerPointSymbol::~QmlMultilayerPointSymbol() = default;

// Asks for the narrower point kind, whereas color() in the base class needs only a multilayer
// symbol.
const MultilayerPointSymbolImpl *QmlMultilayerPointSymbol::rtMultilayerPointSymbolImpl() const
{
    return rtSymbolImplAs<MultilayerPointSymbolImpl>();
}

MultilayerPointSymbolImpl *QmlMultilayerPointSymbol::rtMultilayerPointSymbolImpl()
{
    return rtSymbolImplAs<MultilayerPointSymbolImpl>();
}

std::shared_ptr<MultilayerPointSymbolImpl> QmlMultilayerPointSymbol::rtMultilayerPointSymbolImplSP() const
{
    return std::dynamic_pointer_cast<MultilayerPointSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<MultilayerPointSymbolImpl> QmlMultilayerPointSymbol::rtMultilayerPointSymbolImplSP()
{
    return std::dynamic_pointer_cast<MultilayerPointSymbolImpl>(rtSymbolImplSP());
}

// NaN marks a missing symbol, since 0 is a real angle. Test it with isnan, because NaN compares
// unequal even to itself.
float QmlMultilayerPointSymbol::angle() const
{
    const auto *impl = rtMultilayerPointSymbolImpl();
    return impl ? impl->angle() : std::numeric_limits<float>::quiet_NaN();
}

// Exact comparison: 45 over 45 is ignored, 45.5 is stored and signalled. The value is passed on as
// given, with no wrapping to 0 to 360 here.
void QmlMultilayerPointSymbol::setAngle(float angle)
{
    auto *impl = rtMultilayerPointSymbolImpl();
    if (!impl || impl->angle() == angle)
        return;
    impl->setAngle(angle);
    emit angleChanged();
}

float QmlMultilayerPointSymbol::size() const
{
    const auto *impl = rtMultilayerPointSymbolImpl();
    return impl ? impl->size() : std::numeric_limits<float>::quiet_NaN();
}

// The size is not checked or clamped here; a negative value reaches the core as it is.
void QmlMultilayerPointSymbol::setSize(float size)
{
    auto *impl = rtMultilayerPointSymbolImpl();
    if (!impl || impl->size() == size)
        return;
    impl->setSize(size);
    emit sizeChanged();
}

// Without a core symbol this gives the enumerator whose value is 0, which looks the same as a
// symbol really set to it.
QmlEnums::SymbolAngleAlignment QmlMultilayerPointSymbol::angleAlignment() const
{
    const auto *impl = rtMultilayerPointSymbolImpl();
    return QmlEnums::SymbolAngleAlignment(impl ? int(impl->angleAlignment()) : 0);
}

// The core and QML enums are separate types, so they are compared as integers and converted by
// number. Both must keep the same numbering: QML value 1 is stored as core value 1.
void QmlMultilayerPointSymbol::setAngleAlignment(QmlEnums::SymbolAngleAlignment alignment)
{
    auto *impl = rtMultilayerPointSymbolImpl();
    if (!impl || int(impl->angleAlignment()) == int(alignment))
        return;
    impl->setAngleAlignment(Qelvo::TerrikRuntime::SymbolAngleAlignment(alignment));
    emit angleAlignmentChanged();
}

QmlMultilayerPolylineSymbol::QmlMultilayerPolylineSymbol(QObject *parent)
    : QmlMultilayerSymbol(parent)
{ }

// The typed parameter makes sure that a polyline wrapper built from C++ starts with a polyline
// core symbol.
QmlMultilayerPolylineSymbol::QmlMultilayerPolylineSymbol(
    const std::shared_ptr<MultilayerPolylineSymbolImpl> &impl, QObject *parent)
    : QmlMultilayerSymbol(impl, parent)
{ }

QmlMultilayerPolylineSymbol::~QmlMultilayerPolylineSymbol() = default;

const MultilayerPolylineSymbolImpl *QmlMultilayerPolylineSymbol::rtMultilayerPolylineSymbolImpl() const
{
    return rtSymbolImplAs<MultilayerPolylineSymbolImpl>();
}

MultilayerPolylineSymbolImpl *QmlMultilayerPolylineSymbol::rtMultilayerPolylineSymbolImpl()
{
    return rtSymbolImplAs<MultilayerPolylineSymbolImpl>();
}

std::shared_ptr<MultilayerPolylineSymbolImpl>
QmlMultilayerPolylineSymbol::rtMultilayerPolylineSymbolImplSP() const
{
    return std::dynamic_pointer_cast<MultilayerPolylineSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<MultilayerPolylineSymbolImpl> QmlMultilayerPolylineSymbol::rtMultilayerPolylineSymbolImplSP()
{
    return std::dynamic_pointer_cast<MultilayerPolylineSymbolImpl>(rtSymbolImplSP());
}

// NaN again means that no polyline symbol is there, as distinct from a width of 0.
float QmlMultilayerPolylineSymbol::width() const
{
    const auto *impl = rtMultilayerPolylineSymbolImpl();
    return impl ? impl->width() : std::numeric_limits<float>::quiet_NaN();
}

// Same order as the other setters: null test, comparison, store, signal. The null test must come
// first, because the comparison reads the symbol.
void QmlMultilayerPolylineSymbol::setWidth(float width)
{
    auto *impl = rtMultilayerPolylineSymbolImpl();
    if (!impl || impl->width() == width)
        return;
    impl->setWidth(width);
    emit widthChanged();
}

QmlMultilayerPolygonSymbol::QmlMultilayerPolygonSymbol(QObject *parent)
    : QmlMultilayerSymbol(parent)
{ }

// Takes the general multilayer type, so the compiler does not check that the symbol is a polygon
// one; the caller has to choose the right wrapper.
QmlMultilayerPolygonSymbol::QmlMultilayerPolygonSymbol(
    const std::shared_ptr<MultilayerSymbolImpl> &impl, QObject *parent)
    : QmlMultilayerSymbol(impl, parent)
{ }

QmlMultilayerPolygonSymbol::~QmlMultilayerPolygonSymbol() = default;
