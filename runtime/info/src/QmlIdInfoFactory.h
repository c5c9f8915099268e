#pragma once

#include <memory>

namespace QGVImpl {
class IdInfoImpl;
} // namespace QGVImpl

class QmlIdInfo;

// Picks the id description wrapper for the core's kind: 0 an IdInfo, 1 a MapServiceLayerIdInfo, any other
// kind null. Each call makes a new wrapper, owned by JavaScript.
class QmlIdInfoFactory
{
public:
    QmlIdInfoFactory() = delete;

    static QmlIdInfo *create(const std::shared_ptr<QGVImpl::IdInfoImpl> &idInfo);
};
