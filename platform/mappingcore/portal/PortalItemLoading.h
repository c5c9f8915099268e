#pragma once

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class ErrorImpl;
class PortalItemImpl;

// Runs then once the item has loaded (loading it, or trying again after a failure), with the load's error,
// unless context is gone by then.
class PortalItemLoading
{
public:
    PortalItemLoading() = delete;
    static void whenLoaded(QObject *context, const std::shared_ptr<PortalItemImpl> &item,
        const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &then);
};

} // namespace QGVImpl
