#include "QmlSymbolFactory.h"

#include "QmlSymbol.h"
#include "SymbolImpl.h"

#include <QQmlEngine>

namespace {

QmlSymbol *javaScriptOwned(QmlSymbol *symbol)
{
    if (symbol)
        QQmlEngine::setObjectOwnership(symbol, QQmlEngine::JavaScriptOwnership);
    return symbol;
}

// A kind's wrapper over the core symbol, only when the core object is of the kind's class: a type getter
// alone does not make it one.
template<typename Wrapper, typename Impl>
QmlSymbol *adopt(const std::shared_ptr<QGVImpl::SymbolImpl> &impl)
{
    auto kindImpl = std::dynamic_pointer_cast<Impl>(impl);
    return kindImpl ? javaScriptOwned(new Wrapper(kindImpl, nullptr)) : nullptr;
}

} // namespace

QmlSymbol *QmlSymbolFactory::create(const std::shared_ptr<QGVImpl::SymbolImpl> &impl)
{
    if (!impl)
        return nullptr;

    using Type = Qelvo::TerrikRuntime::SymbolType;
    switch (impl->symbolType()) {
    case Type::SymbolTypeUnsupportedSymbol:
        // Still JSON and a swatch, as a bare symbol.
        return adopt<QmlSymbol, QGVImpl::SymbolImpl>(impl);
    default:
        // Kinds whose wrappers do not exist yet, and unknown ones.
        return nullptr;
    }
}
