#pragma once

#include <QQmlEngine>

#include <memory>

// A new Wrapper adopting impl, without parent and owned by JavaScript, as every object-valued read of a
// value hands out; null for a null impl.
template<typename Wrapper, typename Impl>
Wrapper *javaScriptOwned(const std::shared_ptr<Impl> &impl)
{
    if (!impl)
        return nullptr;
    auto *wrapper = new Wrapper(impl, nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

// object, now owned by JavaScript; null stays null.
template<typename T>
T *javaScriptOwned(T *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}
