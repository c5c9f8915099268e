#include "KmlNetworkLinkImpl.h"

#include "EnvelopeImpl.h"

namespace QGVImpl {

KmlNetworkLinkImpl::KmlNetworkLinkImpl()
    : KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlNetworkLink)
{ }

KmlNetworkLinkImpl::~KmlNetworkLinkImpl() = default;

void KmlNetworkLinkImpl::setChildNodes(const QList<std::shared_ptr<KmlNodeImpl>> &children)
{
    m_children = children;
}

std::shared_ptr<EnvelopeImpl> KmlNetworkLinkImpl::extent() const
{
    return KmlContainerImpl::unionExtent(m_children);
}

bool KmlNetworkLinkImpl::isPartiallyVisible() const
{
    return isVisible() && KmlContainerImpl::hasInvisibleDescendant(m_children);
}

} // namespace QGVImpl
