#include "LegendInfoImpl.h"

#include "SymbolImpl.h"

namespace QGVImpl {

LegendInfoImpl::LegendInfoImpl(const QString &name, const std::shared_ptr<SymbolImpl> &symbol)
    : m_name(name)
    , m_symbol(symbol)
{ }

LegendInfoImpl::~LegendInfoImpl() = default;

LegendInfoListImpl::LegendInfoListImpl() = default;

LegendInfoListImpl::~LegendInfoListImpl() = default;

} // namespace QGVImpl
