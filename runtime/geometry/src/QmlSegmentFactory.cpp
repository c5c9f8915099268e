/*
 * Checks the kind that the core segment reports before casting it, so the cast to the line segment
 * class follows a match.
 */
#include "QmlSegmentFactory.h"

#include "LineSegmentImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLineSegment.h"

QmlSegment *QmlSegmentFactory::create(const std::shared_ptr<QGVImpl::SegmentImpl> &impl)
{
    if (!impl || impl->segmentType() != Qelvo::TerrikRuntime::SegmentType::SegmentTypeLineSegment)
        return nullptr;
    return javaScriptOwned<QmlLineSegment>(std::dynamic_pointer_cast<QGVImpl::LineSegmentImpl>(impl));
}
