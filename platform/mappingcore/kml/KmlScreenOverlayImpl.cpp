#include "KmlScreenOverlayImpl.h"

namespace QGVImpl {

KmlScreenOverlayImpl::KmlScreenOverlayImpl()
    : KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlScreenOverlay)
{ }

KmlScreenOverlayImpl::~KmlScreenOverlayImpl() = default;

} // namespace QGVImpl
