#pragma once

#include "QmlJavaScriptOwned.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

// The list properties of the read-only descriptions. The owner keeps a cache of the core's list: a read
// that finds it empty asks the core again, one that finds elements keeps them, so a list is fixed from its
// first non-empty read. Scripts cannot append or clear. Each element read is a new wrapper (Make, by
// default the element's adopting constructor) owned by JavaScript; an index out of range or a null element
// reads as null.
template<typename Wrapper, typename Impl,
    Wrapper *(*Make)(const std::shared_ptr<Impl> &) = &javaScriptOwned<Wrapper, Impl>>
class QmlDescriptionList
{
public:
    using Cache = QList<std::shared_ptr<Impl>>;

    template<typename Fetch>
    static QQmlListProperty<Wrapper> property(QObject *owner, Cache *cache, Fetch fetch)
    {
        if (cache->isEmpty())
            *cache = fetch();
        return QQmlListProperty<Wrapper>(owner, cache, &count, &at);
    }

    static int count(QQmlListProperty<Wrapper> *list) { return static_cast<Cache *>(list->data)->size(); }

    static Wrapper *at(QQmlListProperty<Wrapper> *list, int index)
    {
        const auto *cache = static_cast<Cache *>(list->data);
        if (index < 0 || index >= cache->size() || !cache->at(index))
            return nullptr;
        return Make(cache->at(index));
    }
};

// The list property over cache, for element implementation objects of the cache's kind.
template<typename Wrapper, typename Cache, typename Fetch>
QQmlListProperty<Wrapper> descriptionListProperty(QObject *owner, Cache *cache, Fetch fetch)
{
    return QmlDescriptionList<Wrapper, typename Cache::value_type::element_type>::property(
        owner, cache, fetch);
}
