/*
 * Exposes a plain-shape marker to QML by forwarding reads and writes to a core symbol that the
 * base class holds. Accessors cast that core symbol to its own kind at each call, since JSON can
 * replace it at run time; if the cast fails, reads give a default and writes do nothing. Setters
 * store first and signal afterwards, so a handler reads the new value.
 */
#include "QmlSimpleMarkerSymbol.h"

#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"

#include <QQmlEngine>

using QGVImpl::SimpleMarkerSymbolImpl;

QmlSimpleMarkerSymbol::QmlSimpleMarkerSymbol(QObject *parent)
    : QmlSimpleMarkerSymbol(std::make_shared<SimpleMarkerSymbolImpl>(), parent)
{ }

QmlSimpleMarkerSymbol::QmlSimpleMarkerSymbol(
    const std::shared_ptr<SimpleMarkerSymbolImpl> &impl, QObject *parent)
    : QmlMarkerSymbol(impl, parent)
{ }

QmlSimpleMarkerSymbol::~QmlSimpleMarkerSymbol() = default;

const SimpleMarkerSymbolImpl *QmlSimpleMarkerSymbol::rtSimpleMarkerSymbolImpl() const
{
    return rtSymbolImplAs<SimpleMarkerSymbolImpl>();
}

SimpleMarkerSymbolImpl *QmlSimpleMarkerSymbol::rtSimpleMarkerSymbolImpl()
{
    return rtSymbolImplAs<SimpleMarkerSymbolImpl>();
}

std::shared_ptr<SimpleMarkerSymbolImpl> QmlSimpleMarkerSymbol::rtSimpleMarkerSymbolImplSP() const
{
    // The cast result shares ownership with the base's pointer, so the core symbol outlives this
    // wrapper while a caller holds it.
    return std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<SimpleMarkerSymbolImpl> QmlSimpleMarkerSymbol::rtSimpleMarkerSymbolImplSP()
{
    return std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(rtSymbolImplSP());
}

QColor QmlSimpleMarkerSymbol::color() const
{
    const auto *impl = rtSimpleMarkerSymbolImpl();
    return impl ? impl->color() : QColor();
}

void QmlSimpleMarkerSymbol::setColor(const QColor &color)
{
    auto *impl = rtSimpleMarkerSymbolImpl();
    // QColor equality also compares the colour model, so the same red given as HSV instead of RGB
    // counts as a change.
    if (!impl || impl->color() == color)
        return;
    impl->setColor(color);
    emit colorChanged();
}

QmlSimpleLineSymbol *QmlSimpleMarkerSymbol::outline() const
{
    const auto *impl = rtSimpleMarkerSymbolImpl();
    if (!impl || !impl->outline())
        return nullptr;
    auto *line = new QmlSimpleLineSymbol(impl->outline(), nullptr);
    // Qt does not hand objects returned by property getters to the script engine by itself;
    // without this call each read from QML would leave a parentless wrapper behind.
    QQmlEngine::setObjectOwnership(line, QQmlEngine::JavaScriptOwnership);
    return line;
}

void QmlSimpleMarkerSymbol::setOutline(QmlSimpleLineSymbol *outline)
{
    auto *impl = rtSimpleMarkerSymbolImpl();
    if (!impl)
        return;
    impl->setOutline(outline ? outline->rtSimpleLineSymbolImplSP() : nullptr);
    emit outlineChanged();
}

float QmlSimpleMarkerSymbol::size() const
{
    const auto *impl = rtSimpleMarkerSymbolImpl();
    return impl ? impl->size() : 0.0f;
}

void QmlSimpleMarkerSymbol::setSize(float size)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtSimpleMarkerSymbolImpl();
    if (!impl || impl->size() == size)
        return;
    impl->setSize(size);
    emit sizeChanged();
}

QmlEnums::SimpleMarkerSymbolStyle QmlSimpleMarkerSymbol::style() const
{
    const auto *impl = rtSimpleMarkerSymbolImpl();
    return QmlEnums::SimpleMarkerSymbolStyle(impl ? int(impl->style()) : 0);
}

void QmlSimpleMarkerSymbol::setStyle(QmlEnums::SimpleMarkerSymbolStyle style)
{
    auto *impl = rtSimpleMarkerSymbolImpl();
    // The core and QML enums are distinct types, so they are compared by number, and the cast
    // below relies on both numbering the styles alike.
    if (!impl || int(impl->style()) == int(style))
        return;
    impl->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle(style));
    emit styleChanged();
}

void QmlSimpleMarkerSymbol::emitAllChanged()
{
    // Runs after setJson has swapped the core symbol, so bindings re-read from the new one.
    QmlMarkerSymbol::emitAllChanged();
    emit colorChanged();
    emit outlineChanged();
    emit sizeChanged();
    emit styleChanged();
}
