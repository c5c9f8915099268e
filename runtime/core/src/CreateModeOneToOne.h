#pragma once

#include "QmlObject.h"

#include <QQmlEngine>

#include <memory>

// Marker of the wrapper classes of which at most one wrapper exists per implementation object. Such a
// wrapper is registered as its implementation object's outer wrapper when it is made.
class CreateModeOneToOne
{
public:
    // The wrapper of impl: the registered one when there is one, else a new one (adopting impl, registered,
    // with JavaScript ownership). Null for an empty impl.
    template<typename Wrapper, typename Impl>
    static Wrapper *wrapperFor(const std::shared_ptr<Impl> &impl)
    {
        if (!impl)
            return nullptr;
        if (auto *existing = qobject_cast<Wrapper *>(QmlObject::liveOuter(impl)))
            return existing;
        auto *wrapper = new Wrapper(impl, nullptr);
        impl->setOuter(wrapper);
        QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
        return wrapper;
    }
};
