#pragma once

#include <memory>

namespace QGVImpl {
class SegmentImpl;
} // namespace QGVImpl

class QmlSegment;

// Wraps a core segment: a new LineSegment without parent, owned by JavaScript, on every call.
class QmlSegmentFactory
{
public:
    QmlSegmentFactory() = delete;

    // Null for a null segment or one that is not a line segment.
    static QmlSegment *create(const std::shared_ptr<QGVImpl::SegmentImpl> &impl);
};
