#pragma once

#include <memory>

namespace QGVImpl {
class SymbolImpl;
} // namespace QGVImpl

class QmlSymbol;

// The only road from a core symbol to QML: a new wrapper of the symbol's kind, without parent and owned
// by JavaScript; null for a null symbol, for kinds without a wrapper, and for a core object that is not
// of the class its type names.
class QmlSymbolFactory
{
public:
    QmlSymbolFactory() = delete;

    static QmlSymbol *create(const std::shared_ptr<QGVImpl::SymbolImpl> &impl);
};
