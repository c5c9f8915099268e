#pragma once

#include <memory>

namespace QGVImpl {
class GeometryBuilderImpl;
} // namespace QGVImpl

class QmlGeometryBuilder;

// Wraps the builders the core hands out, each by its kind.
class QmlGeometryBuilderFactory
{
public:
    QmlGeometryBuilderFactory() = delete;

    // A new wrapper without parent, owned by JavaScript; null for a null builder or an unknown kind.
    static QmlGeometryBuilder *create(const std::shared_ptr<QGVImpl::GeometryBuilderImpl> &builder);
};
