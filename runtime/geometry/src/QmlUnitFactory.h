#pragma once

#include <memory>

namespace QGVImpl {
class UnitImpl;
} // namespace QGVImpl

class QmlUnit;

// Wraps a unit of the core by its kind: a new wrapper without parent, owned by JavaScript, on every call.
class QmlUnitFactory
{
public:
    QmlUnitFactory() = delete;

    // Null for a null unit or one of no known kind.
    static QmlUnit *create(const std::shared_ptr<QGVImpl::UnitImpl> &impl);
};
