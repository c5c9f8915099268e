#pragma once

#include "QmlObject.h"
#include "QmlPropertyConnection.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlListProperty>

#include <cmath>
#include <memory>

// What the geocoding wrappers share.
namespace QmlGeocodingSupport {

// A double setter stores when the values differ or either is NaN: NaN never equals what is set.
inline bool differs(double current, double value)
{
    return current != value || std::isnan(current) || std::isnan(value);
}

// An object-valued parameter follows its value object: a later change of the value (objectChanged) hands
// its implementation to the parameters again. The link is kept in the implementation's "Qelvo_<property>",
// replacing the one kept before; assigning null leaves the kept link in place.
template<typename Value, typename Apply>
void follow(QObject *receiver, QObject *impl, const char *property, Value *value, Apply apply)
{
    if (!value)
        return;
    QmlPropertyConnection::keep(impl, property,
        QObject::connect(value, &QmlObject::objectChanged, receiver, [value, apply]() { apply(value); }));
}

// A cached result list is asked for again while it is empty.
template<typename Impl>
void fillWhileEmpty(QList<std::shared_ptr<Impl>> *cache, const QList<std::shared_ptr<Impl>> &current)
{
    if (cache->isEmpty())
        *cache = current;
}

// A read-only list property over shared implementations: count and element access only, each element a new
// Wrapper owned by the script engine (null for an index outside the list or an empty element).
template<typename Wrapper, typename Impl>
struct ReadOnlyList
{
    static int count(QQmlListProperty<Wrapper> *property)
    {
        return static_cast<const QList<std::shared_ptr<Impl>> *>(property->data)->size();
    }
    static Wrapper *at(QQmlListProperty<Wrapper> *property, int index)
    {
        const auto *list = static_cast<const QList<std::shared_ptr<Impl>> *>(property->data);
        if (index < 0 || index >= list->size() || !list->at(index))
            return nullptr;
        auto *wrapper = new Wrapper(list->at(index), nullptr);
        QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
        return wrapper;
    }
    static QQmlListProperty<Wrapper> make(QObject *owner, const QList<std::shared_ptr<Impl>> *list)
    {
        return QQmlListProperty<Wrapper>(
            owner, const_cast<QList<std::shared_ptr<Impl>> *>(list), &count, &at);
    }
};

} // namespace QmlGeocodingSupport
