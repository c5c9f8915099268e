/*
 * Adds the fill style to what QmlFillSymbol provides. The core symbol is kept by the base class,
 * so each access here casts it to the simple fill class and has to cope with null.
 */
#include "QmlSimpleFillSymbol.h"

#include "SimpleFillSymbolImpl.h"

QmlSimpleFillSymbol::QmlSimpleFillSymbol(QObject *parent)
    : QmlSimpleFillSymbol(std::make_shared<QGVImpl::SimpleFillSymbolImpl>(), parent)
{ }

QmlSimpleFillSymbol::QmlSimpleFillSymbol(
    const std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> &impl, QObject *parent)
    : QmlFillSymbol(impl, parent)
{ }

QmlSimpleFillSymbol::~QmlSimpleFillSymbol() = default;

const QGVImpl::SimpleFillSymbolImpl *QmlSimpleFillSymbol::rtSimpleFillSymbolImpl() const
{
    return rtSymbolImplAs<QGVImpl::SimpleFillSymbolImpl>();
}

QGVImpl::SimpleFillSymbolImpl *QmlSimpleFillSymbol::rtSimpleFillSymbolImpl()
{
    return rtSymbolImplAs<QGVImpl::SimpleFillSymbolImpl>();
}

std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> QmlSimpleFillSymbol::rtSimpleFillSymbolImplSP() const
{
    // The dynamic cast gives null for a symbol of another class; otherwise the result shares
    // ownership with the base's pointer.
    return std::dynamic_pointer_cast<QGVImpl::SimpleFillSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> QmlSimpleFillSymbol::rtSimpleFillSymbolImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::SimpleFillSymbolImpl>(rtSymbolImplSP());
}

QmlEnums::SimpleFillSymbolStyle QmlSimpleFillSymbol::style() const
{
    const auto *impl = rtSimpleFillSymbolImpl();
    // Number 0 of the enumeration stands in when there is no simple fill symbol to ask.
    return QmlEnums::SimpleFillSymbolStyle(impl ? int(impl->style()) : 0);
}

void QmlSimpleFillSymbol::setStyle(QmlEnums::SimpleFillSymbolStyle style)
{
    auto *impl = rtSimpleFillSymbolImpl();
    // The two enumerations are different types, so they are compared as numbers.
    if (!impl || int(impl->style()) == int(style))
        return;
    impl->setStyle(Qelvo::TerrikRuntime::SimpleFillSymbolStyle(style));
    emit styleChanged();
}

void QmlSimpleFillSymbol::emitAllChanged()
{
    // The base call announces the inherited properties; without it their bindings would keep old
    // values after a full change.
    QmlFillSymbol::emitAllChanged();
    emit styleChanged();
}
