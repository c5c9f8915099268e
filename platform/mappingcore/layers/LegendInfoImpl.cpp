#include "LegendInfoImpl.h"

namespace QGVImpl {

LegendInfoImpl::LegendInfoImpl(const QString &name)
    : m_name(name)
{ }

LegendInfoImpl::~LegendInfoImpl() = default;

LegendInfoListImpl::LegendInfoListImpl() = default;

LegendInfoListImpl::~LegendInfoListImpl() = default;

} // namespace QGVImpl
