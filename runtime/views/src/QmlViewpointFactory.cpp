/*
 * Chooses the wrapper class by the viewpoint's own type and passes the shared core object on to
 * it. A null viewpoint is turned away first, because the switch dereferences it; a kind without a
 * case of its own ends as null.
 */
#include "QmlViewpointFactory.h"

#include "QmlJavaScriptOwned.h"
#include "QmlViewpointCenter.h"
#include "QmlViewpointExtent.h"
#include "ViewpointImpl.h"

QmlViewpoint *QmlViewpointFactory::create(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint)
{
    if (!viewpoint)
        return nullptr;
    switch (viewpoint->viewpointType()) {
    case Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale:
        return javaScriptOwned<QmlViewpointCenter>(viewpoint);
    case Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeBoundingGeometry:
        return javaScriptOwned<QmlViewpointExtent>(viewpoint);
    default:
        return nullptr;
    }
}
