/*
 * Sets the node's kind; the container base class holds the linked children.
 */
#include "KmlNetworkLinkImpl.h"

namespace QGVImpl {

KmlNetworkLinkImpl::KmlNetworkLinkImpl()
    : KmlContainerImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlNetworkLink)
{ }

KmlNetworkLinkImpl::~KmlNetworkLinkImpl() = default;

} // namespace QGVImpl
