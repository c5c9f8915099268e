/*
 * Adds line style, marker style and marker placement to what QmlLineSymbol provides. The base
 * class holds the core symbol, and the accessors here cast it to the simple line class on each use
 * instead of keeping a second pointer, so they follow the base when its symbol changes. When the
 * cast fails, getters return number 0 of their enumeration and setters leave without a signal.
 */
#include "QmlSimpleLineSymbol.h"

#include "SimpleLineSymbolImpl.h"

using Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement;
using Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle;
using Qelvo::TerrikRuntime::SimpleLineSymbolStyle;

// The new core symbol goes through the other constructor to the base, so a symbol declared in QML
// starts with a core object of the right class.
QmlSimpleLineSymbol::QmlSimpleLineSymbol(QObject *parent)
    : QmlSimpleLineSymbol(std::make_shared<QGVImpl::SimpleLineSymbolImpl>(), parent)
{ }

QmlSimpleLineSymbol::QmlSimpleLineSymbol(
    const std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> &impl, QObject *parent)
    : QmlLineSymbol(impl, parent)
{ }

QmlSimpleLineSymbol::~QmlSimpleLineSymbol() = default;

const QGVImpl::SimpleLineSymbolImpl *QmlSimpleLineSymbol::rtSimpleLineSymbolImpl() const
{
    return rtSymbolImplAs<QGVImpl::SimpleLineSymbolImpl>();
}

QGVImpl::SimpleLineSymbolImpl *QmlSimpleLineSymbol::rtSimpleLineSymbolImpl()
{
    return rtSymbolImplAs<QGVImpl::SimpleLineSymbolImpl>();
}

// Use this form to hold the symbol beyond the current call, since it shares ownership and the raw
// pointer does not.
std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> QmlSimpleLineSymbol::rtSimpleLineSymbolImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::SimpleLineSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> QmlSimpleLineSymbol::rtSimpleLineSymbolImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::SimpleLineSymbolImpl>(rtSymbolImplSP());
}

QmlEnums::SimpleLineSymbolStyle QmlSimpleLineSymbol::style() const
{
    const auto *impl = rtSimpleLineSymbolImpl();
    return QmlEnums::SimpleLineSymbolStyle(impl ? int(impl->style()) : 0);
}

void QmlSimpleLineSymbol::setStyle(QmlEnums::SimpleLineSymbolStyle style)
{
    auto *impl = rtSimpleLineSymbolImpl();
    // The test for null must come first, because the comparison reads the core symbol. An equal
    // style ends here too, with neither a write nor a signal.
    if (!impl || int(impl->style()) == int(style))
        return;
    impl->setStyle(SimpleLineSymbolStyle(style));
    emit styleChanged();
}

QmlEnums::SimpleLineSymbolMarkerStyle QmlSimpleLineSymbol::markerStyle() const
{
    const auto *impl = rtSimpleLineSymbolImpl();
    // The conversion goes through int, so a core value of 2 becomes the QML enumerator numbered 2;
    // the numbering of both must agree.
    return QmlEnums::SimpleLineSymbolMarkerStyle(impl ? int(impl->markerStyle()) : 0);
}

void QmlSimpleLineSymbol::setMarkerStyle(QmlEnums::SimpleLineSymbolMarkerStyle markerStyle)
{
    auto *impl = rtSimpleLineSymbolImpl();
    if (!impl || int(impl->markerStyle()) == int(markerStyle))
        return;
    impl->setMarkerStyle(SimpleLineSymbolMarkerStyle(markerStyle));
    emit markerStyleChanged();
}

QmlEnums::SimpleLineSymbolMarkerPlacement QmlSimpleLineSymbol::markerPlacement() const
{
    const auto *impl = rtSimpleLineSymbolImpl();
    return QmlEnums::SimpleLineSymbolMarkerPlacement(impl ? int(impl->markerPlacement()) : 0);
}

void QmlSimpleLineSymbol::setMarkerPlacement(QmlEnums::SimpleLineSymbolMarkerPlacement markerPlacement)
{
    auto *impl = rtSimpleLineSymbolImpl();
    if (!impl || int(impl->markerPlacement()) == int(markerPlacement))
        return;
    impl->setMarkerPlacement(SimpleLineSymbolMarkerPlacement(markerPlacement));
    emit markerPlacementChanged();
}

void QmlSimpleLineSymbol::emitAllChanged()
{
    // A property added to this class needs its signal in this list, or its bindings miss a change
    // of the whole symbol.
    QmlLineSymbol::emitAllChanged();
    emit styleChanged();
    emit markerStyleChanged();
    emit markerPlacementChanged();
}
