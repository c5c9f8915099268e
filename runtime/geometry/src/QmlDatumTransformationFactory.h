#pragma once

#include <memory>

namespace QGVImpl {
class DatumTransformationImpl;
} // namespace QGVImpl

class QmlDatumTransformation;

// Wraps a core transformation in a new object of its kind (a geographic transformation for type 1), without
// parent and owned by JavaScript; null for none or another type.
class QmlDatumTransformationFactory
{
public:
    static QmlDatumTransformation *create(
        const std::shared_ptr<QGVImpl::DatumTransformationImpl> &transformation);
};
