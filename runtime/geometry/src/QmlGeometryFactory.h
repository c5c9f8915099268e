#pragma once

#include <QList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class GeometryImpl;
} // namespace QGVImpl

class QmlGeometry;

// Wraps the geometries the core hands back, each by its kind; every call makes new wrappers without
// parent, owned by JavaScript.
class QmlGeometryFactory
{
public:
    QmlGeometryFactory() = delete;

    // Null for a null geometry or one of no known kind.
    static QmlGeometry *create(const std::shared_ptr<QGVImpl::GeometryImpl> &impl);
    // The wrappers as QmlGeometry* variants, in input order, without the elements create() refuses.
    static QVariantList create(const QList<std::shared_ptr<QGVImpl::GeometryImpl>> &impls);
};
