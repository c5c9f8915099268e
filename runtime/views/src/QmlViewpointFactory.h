#pragma once

#include <memory>

namespace QGVImpl {
class ViewpointImpl;
} // namespace QGVImpl

class QmlViewpoint;

// The wrapper of a viewpoint's kind: a new one per call, owned by JavaScript; null for none or an unknown
// kind.
class QmlViewpointFactory
{
public:
    static QmlViewpoint *create(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint);
};
